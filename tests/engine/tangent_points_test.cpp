/*
 * Runs the tangent-point walk without the driver. The fixture supplies a record with the rim at
 * index 0, the walk fills the arrays from the apex at the last index back to the rim, and the
 * tests read the points, the percent error and the progress sent to the sink.
 */
#include "engine/tangent_points.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace {

TEST(TangentPointsTest, ThreePointsOneStepEachOvershootsTheRim) {
  // Height equal to the radius makes the panel length 25 pi, and precision 0 gives one step to
  // each of the two segments, so ds is 39.27 against a radius of 50.
  ProfileFixture f(100, 50, 3, 0);
  auto run = f.Run();
  RunTangentPoints(run);
  const double ds = 25 * kPi / 2;
  // At the apex the tangent is horizontal: the first step moves x by ds.
  EXPECT_EQ(f.record.dPointArrayX[1], ds);
  EXPECT_NEAR(f.record.dPointArrayY[1], 30.95, 0.005);
  EXPECT_NEAR(f.record.dPointArrayX[0], 63.58, 0.005);
  EXPECT_EQ(f.record.dPointArrayY[0], 0);
  EXPECT_EQ(f.record.dPointArrayX[2], 0);
  EXPECT_EQ(f.record.dPointArrayY[2], 0);
  EXPECT_NEAR(f.record.dPercentError, 27.16, 0.005);
  const auto updates = f.sink.Updates();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].point, 1);
  EXPECT_EQ(updates[0].percent, 50);
  EXPECT_EQ(updates[1].point, 2);
  EXPECT_EQ(updates[1].percent, 100);
}

TEST(TangentPointsTest, WalkPastTheRimStandsStill) {
  // A tall canopy walked in six coarse steps passes the rim at step 3.
  ProfileFixture f(100, 200, 6, 0);
  auto run = f.Run();
  RunTangentPoints(run);
  const auto& x = f.record.dPointArrayX;
  const auto& y = f.record.dPointArrayY;
  EXPECT_GT(x[2], 50);
  EXPECT_EQ(x[1], x[2]);
  EXPECT_EQ(x[0], x[2]);
  EXPECT_EQ(y[0], 0);
  EXPECT_EQ(y[1], 0);
  EXPECT_EQ(y[2], 0);
  EXPECT_GT(y[3], 0);
  EXPECT_EQ(f.record.dPercentError, (x[0] - 50) * 100 / 50);
}

TEST(TangentPointsTest, PointNeverReachesPointCountAndPercentEndsAt100) {
  ProfileFixture f(100, 50, 10, 2);
  auto run = f.Run();
  RunTangentPoints(run);
  const auto updates = f.sink.Updates();
  // Nine segments of 10^2 steps, with one update per step.
  ASSERT_EQ(updates.size(), 900u);
  EXPECT_EQ(updates.front().point, 1);
  EXPECT_EQ(updates.back().point, 9);
  EXPECT_EQ(updates.back().percent, 100);
  for (const auto& u : updates) {
    ASSERT_LE(u.percent, 100);
  }
}

}  // namespace
