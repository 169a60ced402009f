/*
 * Checks where the angle sweep places profile points and what progress it reports. Each test
 * builds a fixture, takes a run from it and lets RunAngleRepetition work through that run. It then
 * reads the arrays in the fixture's record and the updates kept by its sink, both of which are
 * filled only by the sweep. For a canopy of radius 50 and height 50 the expected positions are 50
 * cos(angle) and 50 sin(angle), with a step of 10 to the power of minus the precision.
 */
#include "engine/angle_repetition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "design/rounding.h"
#include "profile_fixture.h"

namespace {

// Precision 0 gives a step of one radian, more than the pi/4 between neighbours of three points,
// so each point takes a single step. The second update is sent at angle 1, before its increment:
// 200 * 1 / pi = 63.66, reported as 64. The sweep ends at angle 2, past the apex, hence the
// negative x. The error agrees with 20.807 + (50 - 45.465) = 25.342.
TEST(AngleRepetitionTest, WholeRadianStepsWithThreePoints) {
  ProfileFixture f(100, 50, 3, 0);
  auto run = f.Run();
  RunAngleRepetition(run);
  const auto updates = f.sink.Updates();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].point, 1);
  EXPECT_EQ(updates[0].percent, 0);
  EXPECT_EQ(updates[1].point, 2);
  EXPECT_EQ(updates[1].percent, 64);
  EXPECT_NEAR(f.record.dPointArrayX[1], 27.02, 0.005);
  EXPECT_NEAR(f.record.dPointArrayY[1], 42.07, 0.005);
  EXPECT_NEAR(f.record.dPointArrayX[2], -20.81, 0.005);
  EXPECT_NEAR(f.record.dPointArrayY[2], 45.46, 0.005);
  EXPECT_NEAR(f.record.dPercentError, 25.34, 0.005);
}

// Each of the nine gaps spans pi/18, or 174.53 steps of 0.001, which takes 175 whole steps: 9 *
// 175 = 1575. The last angle is therefore 1.575, slightly beyond pi/2, and x[9] falls just below
// zero.
TEST(AngleRepetitionTest, DefaultSweepEndsJustPastTheApex) {
  ProfileFixture f(100, 50, 10, 3);
  auto run = f.Run();
  RunAngleRepetition(run);
  EXPECT_EQ(f.sink.Count(RecordingSink::Kind::kUpdate), 1575);
  EXPECT_NEAR(f.record.dPointArrayX[9], -0.21, 0.005);
  EXPECT_NEAR(f.record.dPointArrayY[9], 49.9996, 0.00005);
  EXPECT_NEAR(f.record.dPercentError, 0.2106, 0.00005);
  // The current point is the last point taken.
  EXPECT_EQ(run.x, f.record.dPointArrayX[9]);
  EXPECT_EQ(run.y, f.record.dPointArrayY[9]);
}

struct PercentCase {
  const char* name;
  double height;
  double precision;
  int lowest;
  int highest;
};

class AngleRepetitionPercentTest : public testing::TestWithParam<PercentCase> {};

// The percentage measures the sweep towards pi/2, not the points done, so it
// passes 100 near the end of a sweep; the progress window ignores those.
TEST_P(AngleRepetitionPercentTest, PercentageFollowsTheAngle) {
  const PercentCase& c = GetParam();
  ProfileFixture f(100, c.height, 10, c.precision);
  auto run = f.Run();
  RunAngleRepetition(run);
  const auto updates = f.sink.Updates();
  ASSERT_FALSE(updates.empty());
  const auto [low, high] =
      std::minmax_element(updates.begin(), updates.end(),
                          [](const auto& a, const auto& b) { return a.percent < b.percent; });
  EXPECT_EQ(low->percent, c.lowest);
  // For WholeRadians the ninth and last update is sent at angle 8: 200 * 8 / pi = 509.3, so 509.
  EXPECT_EQ(high->percent, c.highest);
  EXPECT_EQ(updates.front().percent, 0);
  EXPECT_TRUE(std::is_sorted(updates.begin(), updates.end(),
                             [](const auto& a, const auto& b) { return a.percent < b.percent; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, AngleRepetitionPercentTest,
                         testing::Values(PercentCase{"Default", 50, 3, 0, 100},
                                         PercentCase{"TallCanopy", 100, 3, 0, 101},
                                         PercentCase{"WholeRadians", 50, 0, 0, 509}),
                         [](const testing::TestParamInfo<PercentCase>& info) {
                           return std::string(info.param.name);
                         });

// Every update carries 200 * angle / pi of the angle before its increment,
// rounded half to even, however seldom the algorithm recomputes it.
TEST(AngleRepetitionTest, EveryPercentageIsTheRoundedSweepOfItsAngle) {
  struct Case {
    double height;
    int16_t points;
    double precision;
  };
  for (const Case& c : {Case{50, 10, 3}, Case{100, 10, 4}, Case{30, 7, 2.5}, Case{50, 600, 0}}) {
    ProfileFixture f(100, c.height, c.points, c.precision);
    auto run = f.Run();
    RunAngleRepetition(run);
    double angle = 0;
    for (const auto& update : f.sink.Updates()) {
      const double exact = RoundHalfEven(200 * angle / kPi);
      ASSERT_EQ(update.percent, exact > 32767 ? 32767 : exact)
          << "height " << c.height << ", precision " << c.precision << ", angle " << angle;
      // The angle is summed step by step, not computed as count * step, so that it gathers
      // rounding error the way a running sum does.
      angle = angle + run.angleStep;
    }
  }
}

}  // namespace
