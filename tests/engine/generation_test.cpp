/*
 * Runs whole parachute generations and checks the finished record together with the calls made on
 * the progress sink. A run derives the dimensions, clears the point arrays, lets the chosen
 * algorithm fill the profile, fixes the apex, maps the profile to panel points and computes the
 * areas last. The cancel tests stop a run at different stages and tell from the record which
 * stages were reached. Record and sink belong together: the sink is built on the record it
 * watches, and a second run on the same record starts from what the first one left.
 */
#include "engine/generation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "design/constants.h"
#include "design/rounding.h"
#include "tests/support/recording_sink.h"

namespace {

using Kind = RecordingSink::Kind;

// These are positions in the algorithm list, the form in which a design input names its algorithm.
constexpr int kAngle = ListIndex(ProfileAlgorithm::kAngleRepetition);
constexpr int kTangent = ListIndex(ProfileAlgorithm::kTangentPoints);

// Everything a run writes, to compare a record before and after.
struct Snapshot {
  // Copies the arrays and numbers, so later runs on the same record cannot change the snapshot.
  // bCancel is left out on purpose of the comparison: a refused run still clears it. A new result
  // field in the record has to be added here too, or changes to it go unnoticed.
  explicit Snapshot(const DesignRecord& r)
      : arrays{r.dPointArrayX, r.dPointArrayY, r.dPanelPointArrayX, r.dPanelPointArrayY},
        numbers{r.dDiameter,         r.dHeight,         r.dOverhang,      r.dPrecisionFactor,
                r.dRadius,           r.dPerimeter,      r.dPanelWidth,    r.dPanelLength,
                r.dPanelSurfaceArea, r.dOverhangRadius, r.dOverhangAngle, r.dOverhangSurfaceArea,
                r.dPercentError},
        counts{r.nPoints, r.nPanels} {}
  // Compares doubles exactly, without tolerance, so even a recomputed value that differs in its
  // last bit counts as a change.
  bool operator==(const Snapshot&) const = default;
  std::vector<std::vector<double>> arrays;
  std::vector<double> numbers;
  std::vector<int> counts;
};

TEST(GenerationTest, RecordIsEmptyBeforeTheFirstGeneration) {
  const DesignRecord record;
  EXPECT_TRUE(record.dPointArrayX.empty());
  EXPECT_TRUE(record.dPanelPointArrayY.empty());
  EXPECT_EQ(record.nPoints, 0);
  EXPECT_EQ(record.dPanelLength, 0);
  EXPECT_FALSE(record.bCancel);
}

class DefaultDesignTest : public testing::TestWithParam<int> {};

TEST_P(DefaultDesignTest, DerivesDimensionsAndFixesApexAndOverhang) {
  DesignRecord record;
  RecordingSink sink(record);
  Generate(record, sink, DesignInputs{.algorithm = GetParam()});

  for (const auto* array : {&record.dPointArrayX, &record.dPointArrayY, &record.dPanelPointArrayX,
                            &record.dPanelPointArrayY}) {
    EXPECT_EQ(array->size(), 10u);
  }
  // Both algorithms only come close to the apex, so exact values here show that the last point is
  // set to (0, height) after the algorithm has finished.
  EXPECT_EQ(record.dPointArrayX[9], 0);
  EXPECT_EQ(record.dPointArrayY[9], 50);
  EXPECT_EQ(record.dRadius, 50);
  EXPECT_EQ(record.dPerimeter, 100 * kPi);
  EXPECT_EQ(record.dPanelWidth, record.dPerimeter / 8);
  EXPECT_EQ(record.dPanelLength, 25 * kPi);
  EXPECT_EQ(record.dPrecisionFactor, 3);
  // The arc is a circle through both ends of the panel's edge, 39.27 wide, that rises 10 above it:
  // radius = 10 / 2 + 39.27 * 39.27 / (8 * 10) = 24.277. The next check gives the distance from
  // its centre to the edge, and the angle is 2 * asin(19.635 / 24.277) = 1.884.
  EXPECT_NEAR(record.dOverhangRadius, 24.27657110, 5e-9);
  EXPECT_NEAR(record.dOverhangRadius - record.dOverhang, 14.27657110, 5e-9);
  EXPECT_NEAR(record.dOverhangAngle, 1.884226313, 5e-10);
  EXPECT_NEAR(record.dOverhangSurfaceArea, 274.9163648, 5e-8);
  EXPECT_EQ(record.dPanelPointArrayX[9], 0);
  EXPECT_EQ(record.dPanelPointArrayY[9], record.dPanelLength);
  EXPECT_FALSE(record.bCancel);
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls.back().kind, Kind::kHide);
  EXPECT_EQ(sink.Count(Kind::kHide), 1);
}

INSTANTIATE_TEST_SUITE_P(BothAlgorithms, DefaultDesignTest, testing::Values(kAngle, kTangent),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == kAngle ? "AngleRepetition" : "TangentPoints";
                         });

// This algorithm works from the apex down to the rim, so its accumulated error shows at index 0,
// where x should be 50 and comes out about 3.5e-7 larger. Index 9 is exact and says nothing about
// the error.
TEST(GenerationTest, TangentPointsDefaultDesignEndsJustPastTheRim) {
  DesignRecord record;
  RecordingSink sink(record);
  Generate(record, sink, DesignInputs{});
  EXPECT_EQ(record.dPointArrayX[0], 50.000000353749144);
  EXPECT_EQ(record.dPointArrayY[0], 0);
  EXPECT_NEAR(record.dPointArrayX[8], 8.68, 0.005);
  EXPECT_NEAR(record.dPointArrayY[8], 49.24, 0.005);
  EXPECT_GT(record.dPercentError, 0);
  EXPECT_LT(record.dPercentError, 1e-6);
}

TEST(GenerationTest, AngleRepetitionDefaultDesignTakes1575Increments) {
  DesignRecord record;
  RecordingSink sink(record);
  Generate(record, sink, DesignInputs{.algorithm = kAngle});
  EXPECT_EQ(sink.Count(Kind::kUpdate), 1575);
  EXPECT_NEAR(record.dPercentError, 0.2106, 5e-5);
  // The rim point stays where the driver put it.
  EXPECT_EQ(record.dPanelPointArrayX[0], 100 * kPi / 8 / 2);
  EXPECT_EQ(record.dPanelPointArrayY[0], 0);
}

// SetPoints, show, then an update and a let-events for every step, a
// let-events for every mapped point, and hide last.
TEST(GenerationTest, TangentPointsCallsTheSinkInContractOrder) {
  DesignRecord record;
  RecordingSink sink(record);
  Generate(record, sink, DesignInputs{});
  const auto& calls = sink.calls;
  // Two opening calls, two calls for each of 9 * 1000 steps, ten mapped points and the final hide.
  // Step i therefore has its update at index 2 * i and its let-events at 2 * i + 1.
  ASSERT_EQ(calls.size(), 2u + 2 * 9000 + 10 + 1);
  EXPECT_EQ(calls[0].kind, Kind::kSetPoints);
  EXPECT_EQ(calls[0].point, 10);
  EXPECT_EQ(calls[1].kind, Kind::kShow);
  for (int i = 1; i <= 9000; ++i) {
    const auto& update = calls[2 * i];
    ASSERT_EQ(update.kind, Kind::kUpdate) << "step " << i;
    ASSERT_EQ(calls[2 * i + 1].kind, Kind::kEvents) << "step " << i;
    // Reported point numbers rise from 1 to 9 although the recorded indices fall from 8 to 0:
    // steps 1 to 1000 report point 1, step 1001 reports point 2.
    ASSERT_EQ(update.point, (i - 1) / 1000 + 1) << "step " << i;
    ASSERT_EQ(update.percent, RoundHalfEven(100.0 * i / 9000)) << "step " << i;
  }
  for (std::size_t c = 2 + 2 * 9000; c < calls.size() - 1; ++c) {
    EXPECT_EQ(calls[c].kind, Kind::kEvents);
  }
  EXPECT_EQ(calls.back().kind, Kind::kHide);
  // Ties go to the even neighbour: 0.5 -> 0, 1.5 -> 2.
  EXPECT_EQ(calls[2 * 45].percent, 0);
  EXPECT_EQ(calls[2 * 135].percent, 2);
  EXPECT_EQ(calls[2 * 9000].point, 9);
  EXPECT_EQ(calls[2 * 9000].percent, 100);
}

// Reading each setting once means that a change made while the sink lets events through cannot mix
// two precisions or algorithms in one design.
TEST(GenerationTest, ReadsPrecisionAndAlgorithmOnceEach) {
  DesignRecord record;
  RecordingSink sink(record);
  CountingRunSettings settings("3", kTangent);
  Generator(record, sink, settings).GenerateParachute(100, 50, 10, 8, 10);
  EXPECT_EQ(settings.precisionReads, 1);
  EXPECT_EQ(settings.algorithmReads, 1);
}

TEST(GenerationTest, FractionalPrecisionTakesFloorOfPowerStepsPerPoint) {
  DesignRecord record;
  RecordingSink sink(record);
  Generate(record, sink, DesignInputs{.precision = "2.5"});
  EXPECT_EQ(record.dPrecisionFactor, 2.5);
  // 10 to the power of 2.5 is 316.23, cut to 316 steps for each of the nine gaps, 2844 in all.
  EXPECT_EQ(sink.Count(Kind::kUpdate), 9 * 316);
}

TEST(GenerationTest, AlgorithmIndexOtherThanZeroRunsTangentPoints) {
  DesignRecord expected;
  RecordingSink expectedSink(expected);
  Generate(expected, expectedSink, DesignInputs{});
  // Covers an index past the list, a negative one such as an empty selection often gives, and a
  // far larger one. Each has to match the Tangent Points result exactly.
  for (const int index : {2, -1, 99}) {
    DesignRecord record;
    RecordingSink sink(record);
    Generate(record, sink, DesignInputs{.algorithm = index});
    EXPECT_TRUE(Snapshot(record) == Snapshot(expected)) << "index " << index;
    EXPECT_EQ(sink.Count(Kind::kUpdate), 9000) << "index " << index;
  }
}

// The first run leaves a real arc behind, so the zeroes must be written by the second run and
// cannot be left over from a new record. A negative overhang is stored as given but treated like
// none.
TEST(GenerationTest, NoOverhangZeroesTheArcEvenAfterADesignWithOne) {
  for (const double overhang : {0.0, -3.5}) {
    DesignRecord record;
    RecordingSink sink(record);
    Generate(record, sink, DesignInputs{});
    ASSERT_GT(record.dOverhangSurfaceArea, 0);
    Generate(record, sink, DesignInputs{.overhang = overhang});
    EXPECT_EQ(record.dOverhang, overhang);
    EXPECT_EQ(record.dOverhangRadius, 0);
    EXPECT_EQ(record.dOverhangAngle, 0);
    EXPECT_EQ(record.dOverhangSurfaceArea, 0);
    EXPECT_GT(record.dPanelSurfaceArea, 0);
  }
}

// Going from 20 points to 5 shows that the arrays shrink; the apex and the panel's end must then
// sit at index 4, not 19.
TEST(GenerationTest, SecondRunWithFewerPointsLeavesNothingOfTheFirst) {
  DesignRecord record;
  RecordingSink sink(record);
  Generate(record, sink, DesignInputs{.points = 20});
  Generate(record, sink, DesignInputs{.points = 5});
  EXPECT_EQ(record.nPoints, 5);
  for (const auto* array : {&record.dPointArrayX, &record.dPointArrayY, &record.dPanelPointArrayX,
                            &record.dPanelPointArrayY}) {
    EXPECT_EQ(array->size(), 5u);
  }
  EXPECT_EQ(record.dPointArrayY[4], 50);
  EXPECT_EQ(record.dPanelPointArrayY[4], record.dPanelLength);
}

// A cancelled run keeps the earlier generation's values for whatever it had
// not come to; the fixture makes that earlier generation recognisable.
class CancelTest : public testing::Test {
 protected:
  // Every dimension set here differs from the default design that the tests generate next, and so
  // does the number of points. A value kept from this run can thus be told apart from a new one.
  void SetUp() override {
    RecordingSink sink(record_);
    Generate(record_, sink,
             DesignInputs{.diameter = 80, .height = 30, .overhang = 4, .points = 12});
    earlierError_ = record_.dPercentError;
    earlierArcRadius_ = record_.dOverhangRadius;
    earlierArcAngle_ = record_.dOverhangAngle;
    earlierArcArea_ = record_.dOverhangSurfaceArea;
    earlierPanelArea_ = record_.dPanelSurfaceArea;
  }

  // Arc and areas are computed after the last panel point is mapped, so a cancel at any stage
  // tested here must leave all four as they were.
  void ExpectEarlierAreas() const {
    EXPECT_EQ(record_.dOverhangRadius, earlierArcRadius_);
    EXPECT_EQ(record_.dOverhangAngle, earlierArcAngle_);
    EXPECT_EQ(record_.dOverhangSurfaceArea, earlierArcArea_);
    EXPECT_EQ(record_.dPanelSurfaceArea, earlierPanelArea_);
  }

  // A cancelled run returns straight after the let-events in which the cancel arrived. It makes no
  // further sink call, not even hide.
  static void ExpectShownNotHidden(const RecordingSink& sink) {
    EXPECT_EQ(sink.Count(Kind::kShow), 1);
    EXPECT_EQ(sink.Count(Kind::kHide), 0);
    EXPECT_EQ(sink.calls.back().kind, Kind::kEvents);
  }

  DesignRecord record_;
  double earlierError_ = 0;
  double earlierArcRadius_ = 0;
  double earlierArcAngle_ = 0;
  double earlierArcArea_ = 0;
  double earlierPanelArea_ = 0;
};

TEST_F(CancelTest, TangentPointsCancelAfterRecordingIndexSeven) {
  RecordingSink sink(record_);
  sink.cancelAtEvents = 2000;  // step 2000 records index 7
  Generate(record_, sink, DesignInputs{});
  EXPECT_TRUE(record_.bCancel);
  ExpectShownNotHidden(sink);
  EXPECT_EQ(sink.Count(Kind::kUpdate), 2000);
  EXPECT_EQ(record_.dDiameter, 100);
  EXPECT_EQ(record_.dPanelLength, 25 * kPi);
  // The rim is set before the algorithm starts. It is still exactly 50 here because the walk down
  // from the apex would replace it only in its last step.
  EXPECT_EQ(record_.dPointArrayX[0], 50);
  EXPECT_EQ(record_.dPointArrayY[0], 0);
  // Index 8 was recorded at step 1000 and index 7 at step 2000. The zeroes below them show that
  // the arrays were cleared at the start, as the earlier design had filled these places.
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(record_.dPointArrayX[i], 0) << i;
    EXPECT_EQ(record_.dPointArrayY[i], 0) << i;
  }
  EXPECT_GT(record_.dPointArrayX[7], 0);
  EXPECT_GT(record_.dPointArrayX[8], 0);
  // The apex is also still zero, since it is set only after the algorithm completes.
  EXPECT_EQ(record_.dPointArrayX[9], 0);
  EXPECT_EQ(record_.dPointArrayY[9], 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(record_.dPanelPointArrayX[i], 0) << i;
    EXPECT_EQ(record_.dPanelPointArrayY[i], 0) << i;
  }
  // The error is written when the algorithm finishes, so a cancel inside it keeps the earlier
  // figure.
  EXPECT_EQ(record_.dPercentError, earlierError_);
  ExpectEarlierAreas();
}

TEST_F(CancelTest, AngleRepetitionCancelWhileSearchingPointThree) {
  RecordingSink sink(record_);
  sink.cancelAtPoint = 3;
  Generate(record_, sink, DesignInputs{.algorithm = kAngle});
  EXPECT_TRUE(record_.bCancel);
  ExpectShownNotHidden(sink);
  EXPECT_EQ(sink.Updates().back().point, 3);
  EXPECT_GT(record_.dPointArrayY[1], 0);
  EXPECT_GT(record_.dPointArrayY[2], record_.dPointArrayY[1]);
  // This sweep fills the arrays upwards from the rim, so points 1 and 2 are in place while point 3
  // and those above it remain zero.
  for (int i = 3; i <= 9; ++i) {
    EXPECT_EQ(record_.dPointArrayX[i], 0) << i;
    EXPECT_EQ(record_.dPointArrayY[i], 0) << i;
  }
  EXPECT_EQ(record_.dPercentError, earlierError_);
  ExpectEarlierAreas();
}

TEST_F(CancelTest, CancelDuringPanelMappingKeepsPointsUpToTheCancel) {
  RecordingSink sink(record_);
  sink.cancelAtEvents = 9000 + 4;  // the let-events after mapping point 3
  Generate(record_, sink, DesignInputs{});
  EXPECT_TRUE(record_.bCancel);
  ExpectShownNotHidden(sink);
  // Mapping begins only after a complete profile, so the apex is in place and, as checked below,
  // the error is already that of the new design.
  EXPECT_EQ(record_.dPointArrayY[9], 50);
  for (int i = 0; i <= 3; ++i) {
    EXPECT_GT(record_.dPanelPointArrayX[i], 0) << i;
  }
  EXPECT_GT(record_.dPanelPointArrayY[3], 0);
  for (int i = 4; i <= 9; ++i) {
    EXPECT_EQ(record_.dPanelPointArrayX[i], 0) << i;
    EXPECT_EQ(record_.dPanelPointArrayY[i], 0) << i;
  }
  EXPECT_NE(record_.dPercentError, earlierError_);
  EXPECT_LT(record_.dPercentError, 1e-6);
  ExpectEarlierAreas();
}

// The largest overhang the check lets through for the default canopy is
// within rounding of half the panel width: the arcsine's argument becomes 1.
TEST(GenerationTest, OverhangAtRoundingOfHalfWidthIsAHalfCircle) {
  const double width = 100 * kPi / 8;
  // The nearest double below half the width. Half the width itself would fail the strict
  // comparison 2 * overhang < width.
  const double overhang = std::nextafter(width / 2, 0.0);
  ASSERT_LT(2 * overhang, width);
  for (const int algorithm : {kAngle, kTangent}) {
    DesignRecord record;
    // A value that is neither zero nor pi, so the check below passes only if the run writes the
    // angle itself.
    record.dOverhangAngle = 0.75;  // from an earlier design
    RecordingSink sink(record);
    Generate(record, sink, DesignInputs{.overhang = overhang, .algorithm = algorithm});
    EXPECT_FALSE(record.bCancel);
    EXPECT_EQ(record.dOverhangRadius, overhang) << algorithm;
    EXPECT_EQ(record.dOverhangAngle, kPi) << algorithm;
    EXPECT_EQ(record.dOverhangSurfaceArea, overhang * overhang * kPi / 2) << algorithm;
  }
}

TEST(GenerationTest, DesignsThatCannotRunLeaveTheRecordUntouched) {
  struct Case {
    const char* name;
    DesignInputs inputs;
  };
  // The last case needs 9 * 10^8.38, about 2.159e9 steps, just over the 2147483647 that a signed
  // 32-bit count can hold.
  const Case cases[] = {
      {"GenerateParachute(0 points)", DesignInputs{.points = 0}},
      {"GenerateParachute(-5 points)", DesignInputs{.points = -5}},
      {"GenerateParachute(0 points, Angle Repetition)",
       DesignInputs{.points = 0, .algorithm = kAngle}},
      {"GenerateParachute(precision \"abc\")", DesignInputs{.precision = "abc"}},
      {"GenerateParachute(precision \"\")", DesignInputs{.precision = ""}},
      {"GenerateParachute(precision \"3,5\" with the point)", DesignInputs{.precision = "3,5"}},
      {"GenerateParachute(precision \"abc\", Angle Repetition)",
       DesignInputs{.precision = "abc", .algorithm = kAngle}},
      {"GenerateParachute(Tangent Points' steps beyond 32 bits)",
       DesignInputs{.diameter = 10, .precision = "8.38"}},
  };
  for (const Case& c : cases) {
    DesignRecord record;
    RecordingSink first(record);
    Generate(record, first, DesignInputs{});
    const Snapshot before(record);
    // Set beforehand to show that the flag is cleared even when the design is refused, before
    // anything else in the record would be touched.
    record.bCancel = true;

    RecordingSink sink(record);
    Generate(record, sink, c.inputs);
    EXPECT_TRUE(sink.calls.empty()) << c.name;
    EXPECT_FALSE(record.bCancel) << c.name;
    EXPECT_TRUE(Snapshot(record) == before) << c.name;
  }
}

TEST(GenerationTest, AngleRepetitionPercentStaysInSixteenBits) {
  DesignRecord record;
  RecordingSink sink(record);
  // One whole radian per point: the sweep passes 599 radians.
  Generate(record, sink, DesignInputs{.points = 600, .precision = "0", .algorithm = kAngle});
  const auto updates = sink.Updates();
  ASSERT_EQ(updates.size(), 599u);
  // With one radian per update, updates[i] belongs to angle i. Angle 514 gives 32722, which still
  // fits; angle 515 would give 32786 and is held at 32767 from there on.
  EXPECT_EQ(updates[514].percent, RoundHalfEven(200 * 514.0 / kPi));
  EXPECT_EQ(updates[515].percent, 32767);
  EXPECT_EQ(updates.back().percent, 32767);
  EXPECT_FALSE(record.bCancel);
}

}  // namespace
