/*
 * Checks that RunInputChecks passes good window texts and, for bad ones, shows exactly one
 * message, that of the first check to fail. Each suite lists CheckCase values: With or With2
 * replaces one or two of the starting texts, and the shared parameterised test runs the checks
 * with the case's locale and algorithm and compares what the callback received with the expected
 * message. The suites probe both sides of the limits, the order of the checks and the decimal
 * separators. The last two tests call CheckOverhang and CheckStepCounts on their own.
 */
#include "design/input_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "design/constants.h"

namespace {

// The message constants further down are built from this string when the program starts. Globals
// of one source file are initialised in the order they are written, so it must stay above them.
const std::string kCannot = "The parachute cannot be generated because ";
const NumberLocale kPoint{"."};
const NumberLocale kComma{","};

// The exact half panel width of the default design, as a text that reads back
// to the same double.
std::string DefaultHalfWidthText() {
  // 17 significant digits are enough to bring any double back exactly. The value is 100 * pi / 16,
  // about 19.63495, and 40 bytes hold any number in this format.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", (100 * kPi) / 8 / 2);
  return buffer;
}

// One row of a suite: the texts to check, how to check them and the exact message expected.
// Messages are compared whole, so a change of wording or spacing in the checks fails here.
struct CheckCase {
  const char* name;
  InputTexts texts;
  // 0 is angle repetition, which has no step count limit. The cases with 1 and with 7 both get the
  // limit, so an unknown index is treated like 1.
  int algorithm;
  NumberLocale locale;
  std::string message;  // empty: all checks pass
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

// The main window's starting texts.
InputTexts Defaults() {
  // The expected messages count on these starting texts: a diameter of 100 and 8 panels give the
  // 19.63 cm limit, and 10 points give the step count limit between 8.37 and 8.38.
  return {};
}

// The pointer to member picks the text to replace, so one helper serves every field. All other
// texts keep their starting values, which pass, so a message can only come from the replaced one.
InputTexts With(std::string InputTexts::*field, std::string text) {
  InputTexts texts = Defaults();
  texts.*field = std::move(text);
  return texts;
}

// Used when two bad texts compete, or when a limit in one field can only be reached if another
// field is moved out of the way. With the same field twice, the second text would win.
InputTexts With2(std::string InputTexts::*field1, std::string text1,
                 std::string InputTexts::*field2, std::string text2) {
  InputTexts texts = With(field1, std::move(text1));
  texts.*field2 = std::move(text2);
  return texts;
}

class RunInputChecksTest : public testing::TestWithParam<CheckCase> {};

// Collecting the messages in a vector, and not just keeping the last, is what reveals checks that
// go on after the first failure.
TEST_P(RunInputChecksTest, ShowsOnlyTheFirstFailingMessage) {
  const CheckCase& c = GetParam();
  std::vector<std::string> shown;
  const bool passed = RunInputChecks(c.texts, c.locale, c.algorithm,
                                     [&](const std::string& m) { shown.push_back(m); });
  if (c.message.empty()) {
    EXPECT_TRUE(passed);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(shown.empty()) << shown.front();
  } else {
    EXPECT_FALSE(passed);
    // ASSERT_EQ leaves the test on a mismatch, which keeps front() below from reading an empty
    // vector.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), c.message);
  }
}

using T = InputTexts;
const std::string kDiameterZero = kCannot + "the diameter must be greater than zero.";
// Also expected for numbers too large for a double, which must be reported as out of range and not
// as unreadable.
const std::string kDiameterTooLarge = kCannot + "the diameter must be at most 10000 cm.";
const std::string kHeightZero = kCannot + "the height must be greater than zero.";
const std::string kThreePanels = kCannot + "there must be at least three panels.";
const std::string kThreePoints = kCannot + "at least three points must be calculated.";
const std::string kPrecision = kCannot +
                               "the precision factor is not valid.  Valid precision factors range "
                               "from 0.0 to 10.0.";
// Starts with two spaces because it is appended to a message that already ends in a full stop.
const std::string kUseComma = "  Use \",\" as the decimal separator.";
const std::string kUsePoint = "  Use \".\" as the decimal separator.";
// A panel is 100 * pi / 8 = 39.27 cm wide at the hem. Half of that, 19.63495, is shown with two
// decimals.
const std::string kTooLongDefault =
    kCannot + "the overhang is too long.  The overhang must be less than 19.63 cm.";
const std::string kTooShort =
    kCannot + "the overhang is too short.  An overhang above zero must be at least 0.1 cm.";
// Takes the place of the too long message when the shown limit would be 0.1 cm or less, since no
// overhang above zero could then satisfy both limits. A diameter of 0.5 gives 0.5 * pi / 16 =
// 0.098 cm, for instance.
const std::string kTooNarrow =
    kCannot +
    "the panels are too narrow for an overhang.  Use an overhang of 0 or "
    "less.";
const std::string kStepCounts =
    kCannot + "the precision factor is too high for this number of points.";

// Google Test builds the test names from this, so names must be unique within a suite and hold
// only letters, digits and underscores. That is why 8.37 is written 8_37. Different suites may
// share a name, as the suite's prefix keeps them apart.
std::string Name(const testing::TestParamInfo<CheckCase>& info) {
  return info.param.name;
}

// The largest double is about 1.798e308, so 1.8e308 and 1e309 cannot be held, yet they must give
// the same message as 1e300. Below zero the sign decides: -1e309 is refused as not greater than
// zero. The accepted tiny diameters set the overhang to 0, because a positive one would be refused
// by the later overhang check; refused diameters need no such help, as the checks stop before
// that.
INSTANTIATE_TEST_SUITE_P(
    Diameter, RunInputChecksTest,
    testing::Values(
        CheckCase{"Defaults", Defaults(), 1, kPoint, ""},
        CheckCase{"Zero", With(&T::diameter, "0"), 1, kPoint, kDiameterZero},
        CheckCase{"NegativeZero", With(&T::diameter, "-0"), 1, kPoint, kDiameterZero},
        CheckCase{"MinusOne", With(&T::diameter, "-1"), 1, kPoint, kDiameterZero},
        CheckCase{"OneThousandth", With2(&T::diameter, "0.001", &T::overhang, "0"), 1, kPoint, ""},
        CheckCase{"Empty", With(&T::diameter, ""), 1, kPoint,
                  kCannot + "the diameter is not a number."},
        CheckCase{"Letters", With(&T::diameter, "abc"), 1, kPoint,
                  kCannot + "the diameter is not a number."},
        CheckCase{"Overflow", With(&T::diameter, "1e999"), 1, kPoint, kDiameterTooLarge},
        CheckCase{"JustBeyondDouble", With(&T::diameter, "1e309"), 1, kPoint, kDiameterTooLarge},
        CheckCase{"AboveLargestDouble", With(&T::diameter, "1.8e308"), 1, kPoint,
                  kDiameterTooLarge},
        CheckCase{"FourHundredDigits", With(&T::diameter, std::string(400, '9')), 1, kPoint,
                  kDiameterTooLarge},
        CheckCase{"NegativeOverflow", With(&T::diameter, "-1e309"), 1, kPoint, kDiameterZero},
        CheckCase{"SmallestAccepted", With2(&T::diameter, "0.0001", &T::overhang, "0"), 1, kPoint,
                  ""},
        CheckCase{"BelowSmallest", With(&T::diameter, "0.000099"), 1, kPoint,
                  kCannot + "the diameter must be at least 0.0001 cm."},
        CheckCase{"Tiny", With(&T::diameter, "1e-200"), 1, kPoint,
                  kCannot + "the diameter must be at least 0.0001 cm."},
        CheckCase{"LargestAccepted", With(&T::diameter, "10000"), 1, kPoint, ""},
        CheckCase{"AboveLargest", With(&T::diameter, "10000.001"), 1, kPoint,
                  kCannot + "the diameter must be at most 10000 cm."},
        CheckCase{"Huge", With(&T::diameter, "1e300"), 1, kPoint, kDiameterTooLarge},
        CheckCase{"HugeAsLargeAsItGets", With(&T::diameter, "1e308"), 1, kPoint,
                  kDiameterTooLarge}),
    Name);

// Follows the same limits as the diameter, 0.0001 to 10000 cm. No other field has to change for
// the extremes, so the height does not affect the overhang limit.
INSTANTIATE_TEST_SUITE_P(
    Height, RunInputChecksTest,
    testing::Values(CheckCase{"Zero", With(&T::height, "0"), 1, kPoint, kHeightZero},
                    CheckCase{"Negative", With(&T::height, "-50"), 1, kPoint, kHeightZero},
                    CheckCase{"Letters", With(&T::height, "high"), 1, kPoint,
                              kCannot + "the height is not a number."},
                    CheckCase{"SmallestAccepted", With(&T::height, "0.0001"), 1, kPoint, ""},
                    CheckCase{"Tiny", With(&T::height, "1e-160"), 1, kPoint,
                              kCannot + "the height must be at least 0.0001 cm."},
                    CheckCase{"LargestAccepted", With(&T::height, "10000"), 1, kPoint, ""},
                    CheckCase{"Huge", With(&T::height, "1e160"), 1, kPoint,
                              kCannot + "the height must be at most 10000 cm."},
                    CheckCase{"Overflow", With(&T::height, "1e309"), 1, kPoint,
                              kCannot + "the height must be at most 10000 cm."},
                    CheckCase{"NegativeOverflow", With(&T::height, "-1.8e308"), 1, kPoint,
                              kHeightZero}),
    Name);

// The typed number is compared before its fraction is dropped: 2.99 is not rounded up to three,
// and 32767.9 still passes while 32768 does not. The largest case sets the overhang to 0, since
// 100 * pi / 32767.9 / 2 is about 0.005 cm and leaves no room for a positive one.
INSTANTIATE_TEST_SUITE_P(
    Panels, RunInputChecksTest,
    testing::Values(
        CheckCase{"TwoPointNineNine", With(&T::panels, "2.99"), 1, kPoint, kThreePanels},
        CheckCase{"Three", With(&T::panels, "3"), 1, kPoint, ""},
        CheckCase{"ThreePointSeven", With(&T::panels, "3.7"), 1, kPoint, ""},
        CheckCase{"Negative", With(&T::panels, "-8"), 1, kPoint, kThreePanels},
        CheckCase{"Letters", With(&T::panels, "eight"), 1, kPoint,
                  kCannot + "the number of panels is not a number."},
        CheckCase{"Largest", With2(&T::panels, "32767.9", &T::overhang, "0"), 1, kPoint, ""},
        CheckCase{"AboveLargest", With(&T::panels, "32768"), 1, kPoint,
                  kCannot + "there can be at most 32767 panels."},
        CheckCase{"Huge", With(&T::panels, "1e300"), 1, kPoint,
                  kCannot + "there can be at most 32767 panels."},
        CheckCase{"Overflow", With(&T::panels, "1e309"), 1, kPoint,
                  kCannot + "there can be at most 32767 panels."},
        CheckCase{"FourHundredDigits", With(&T::panels, std::string(400, '9')), 1, kPoint,
                  kCannot + "there can be at most 32767 panels."},
        CheckCase{"NegativeOverflow", With(&T::panels, "-1e309"), 1, kPoint, kThreePanels}),
    Name);

// The limit applies to the exact half width, 19.63495: 19.63 passes although the message says less
// than 19.63, while 19.635 fails. With 3.7 panels it is 314.159 / 3.7 / 2 = 42.45, so 42.5 fails;
// 3 panels would have allowed up to 52.36. Near zero, 4.9e-324 is still a number above zero and
// too short, but 1e-400 underflows to 0 and passes. Negative overhangs have their own limit of
// -10000 cm.
INSTANTIATE_TEST_SUITE_P(
    Overhang, RunInputChecksTest,
    testing::Values(
        CheckCase{"Zero", With(&T::overhang, "0"), 1, kPoint, ""},
        CheckCase{"Negative", With(&T::overhang, "-5"), 1, kPoint, ""},
        CheckCase{"Twenty", With(&T::overhang, "20"), 1, kPoint, kTooLongDefault},
        CheckCase{"ShownLimit", With(&T::overhang, "19.63"), 1, kPoint, ""},
        CheckCase{"AboveShownLimit", With(&T::overhang, "19.635"), 1, kPoint, kTooLongDefault},
        CheckCase{"HalfPanelWidth", With(&T::overhang, DefaultHalfWidthText()), 1, kPoint,
                  kTooLongDefault},
        // The width uses the typed 3.7 panels, not the 3 that the design gets.
        CheckCase{"FractionalPanels", With2(&T::panels, "3.7", &T::overhang, "42.4"), 1, kPoint,
                  ""},
        CheckCase{"FractionalPanelsTooLong", With2(&T::panels, "3.7", &T::overhang, "42.5"), 1,
                  kPoint,
                  kCannot + "the overhang is too long.  The overhang must be less than 42.45 cm."},
        CheckCase{"Letters", With(&T::overhang, "long"), 1, kPoint,
                  kCannot + "the overhang is not a number."},
        CheckCase{"SmallestAccepted", With(&T::overhang, "0.1"), 1, kPoint, ""},
        CheckCase{"BelowSmallest", With(&T::overhang, "0.0999"), 1, kPoint, kTooShort},
        CheckCase{"Tiny", With(&T::overhang, "1e-307"), 1, kPoint, kTooShort},
        CheckCase{"Subnormal", With(&T::overhang, "4.9e-324"), 1, kPoint, kTooShort},
        CheckCase{"UnderflowIsZero", With(&T::overhang, "1e-400"), 1, kPoint, ""},
        CheckCase{"MostNegative", With(&T::overhang, "-10000"), 1, kPoint, ""},
        CheckCase{"BelowMostNegative", With(&T::overhang, "-10000.01"), 1, kPoint,
                  kCannot + "the overhang must be at least -10000 cm."},
        CheckCase{"HugeNegative", With(&T::overhang, "-1e308"), 1, kPoint,
                  kCannot + "the overhang must be at least -10000 cm."},
        CheckCase{"Overflow", With(&T::overhang, "1e309"), 1, kPoint, kTooLongDefault},
        CheckCase{"NegativeOverflow", With(&T::overhang, "-1e309"), 1, kPoint,
                  kCannot + "the overhang must be at least -10000 cm."}),
    Name);

// Half the panel width of diameter d and 8 panels is d * pi / 16: its limit
// rounds to 0.1 cm or less below d = 0.5347, where it is 0.105 cm.
INSTANTIATE_TEST_SUITE_P(
    NarrowPanels, RunInputChecksTest,
    testing::Values(
        CheckCase{"HalfWidthRoundsToZero", With2(&T::diameter, "0.001", &T::overhang, "0.001"), 1,
                  kPoint, kTooNarrow},
        CheckCase{"LimitBelowSmallest", With2(&T::diameter, "0.3", &T::overhang, "0.05"), 1, kPoint,
                  kTooNarrow},
        CheckCase{"SmallestOverhang", With2(&T::diameter, "0.5", &T::overhang, "0.1"), 1, kPoint,
                  kTooNarrow},
        // Half the width is 0.104 cm: shown as 0.1, the limit would refuse 0.1.
        CheckCase{"LimitRoundsToSmallest", With2(&T::diameter, "0.53", &T::overhang, "0.1"), 1,
                  kPoint, kTooNarrow},
        CheckCase{"Overflow", With2(&T::diameter, "0.5", &T::overhang, "1e309"), 1, kPoint,
                  kTooNarrow},
        CheckCase{"ZeroPasses", With2(&T::diameter, "0.5", &T::overhang, "0"), 1, kPoint, ""},
        CheckCase{"NegativePasses", With2(&T::diameter, "0.001", &T::overhang, "-1"), 1, kPoint,
                  ""},
        // Half the width is 0.108 cm, shown as 0.11: 0.1 fits.
        CheckCase{"LimitAboveSmallest", With2(&T::diameter, "0.55", &T::overhang, "0.1"), 1, kPoint,
                  ""},
        CheckCase{"LimitAboveSmallestTooLong", With2(&T::diameter, "0.55", &T::overhang, "0.11"), 1,
                  kPoint,
                  kCannot + "the overhang is too long.  The overhang must be less than 0.11 cm."}),
    Name);

// Fractions behave as for panels: 2.99 fails and 32767.5 passes. The largest case lowers the
// precision to 0, because the step count limit falls as the points grow and would otherwise get in
// the way.
INSTANTIATE_TEST_SUITE_P(
    Points, RunInputChecksTest,
    testing::Values(
        CheckCase{"TwoPointNineNine", With(&T::points, "2.99"), 1, kPoint, kThreePoints},
        CheckCase{"Three", With(&T::points, "3"), 1, kPoint, ""},
        CheckCase{"ThreePointSeven", With(&T::points, "3.7"), 1, kPoint, ""},
        CheckCase{"Letters", With(&T::points, "ten"), 1, kPoint,
                  kCannot + "the number of points is not a number."},
        CheckCase{"Largest", With2(&T::points, "32767.5", &T::precision, "0"), 1, kPoint, ""},
        CheckCase{"AboveLargest", With(&T::points, "32768"), 1, kPoint,
                  kCannot + "at most 32767 points can be calculated."},
        CheckCase{"Overflow", With(&T::points, "1e309"), 1, kPoint,
                  kCannot + "at most 32767 points can be calculated."}),
    Name);

// Precision 10 is the top of the range but is tried with algorithm 0, since algorithm 1 refuses it
// for its step count. Negative zero equals zero and passes, unlike for the diameter, where zero
// itself is refused. Numbers beyond a double get the range message.
INSTANTIATE_TEST_SUITE_P(
    Precision, RunInputChecksTest,
    testing::Values(CheckCase{"Zero", With(&T::precision, "0"), 1, kPoint, ""},
                    CheckCase{"NegativeZero", With(&T::precision, "-0"), 1, kPoint, ""},
                    CheckCase{"TenWithAngleRepetition", With(&T::precision, "10"), 0, kPoint, ""},
                    CheckCase{"MinusOneTenth", With(&T::precision, "-0.1"), 1, kPoint, kPrecision},
                    CheckCase{"TenAndAHalf", With(&T::precision, "10.5"), 0, kPoint, kPrecision},
                    CheckCase{"Letters", With(&T::precision, "fine"), 1, kPoint,
                              kCannot + "the precision factor is not a number."},
                    CheckCase{"Overflow", With(&T::precision, "1e309"), 1, kPoint, kPrecision},
                    CheckCase{"NegativeOverflow", With(&T::precision, "-1e309"), 1, kPoint,
                              kPrecision}),
    Name);

// More points lower the highest precision allowed: three points accept 9.03, ten points stop at
// 8.37. Each limit is held by a pair of cases 0.01 apart, so a small change in the step formula
// shows up here. Algorithm 0 accepts the same 8.38 that is refused with 1 and 7.
INSTANTIATE_TEST_SUITE_P(
    StepCounts, RunInputChecksTest,
    testing::Values(
        CheckCase{"TenPoints_8_37", With(&T::precision, "8.37"), 1, kPoint, ""},
        CheckCase{"TenPoints_8_38", With(&T::precision, "8.38"), 1, kPoint, kStepCounts},
        CheckCase{"TenPointsRoundedDown_8_38", With2(&T::points, "10.9", &T::precision, "8.38"), 1,
                  kPoint, kStepCounts},
        CheckCase{"AngleRepetition_8_38", With(&T::precision, "8.38"), 0, kPoint, ""},
        CheckCase{"OtherIndexIsTangentPoints", With(&T::precision, "8.38"), 7, kPoint, kStepCounts},
        CheckCase{"ThreePoints_9_03", With2(&T::points, "3", &T::precision, "9.03"), 1, kPoint, ""},
        CheckCase{"ThreePoints_9_04", With2(&T::points, "3", &T::precision, "9.04"), 1, kPoint,
                  kStepCounts},
        CheckCase{"Ten", With(&T::precision, "10"), 1, kPoint, kStepCounts}),
    Name);

// Each case breaks two checks and expects the message of the earlier one, which fixes the order as
// diameter, height, panels, overhang, points, precision, step counts. In the last case a single
// text, 10.5, is both out of range and too high for ten points.
INSTANTIATE_TEST_SUITE_P(
    Order, RunInputChecksTest,
    testing::Values(
        CheckCase{"DiameterBeforeHeight", With2(&T::diameter, "0", &T::height, "0"), 1, kPoint,
                  kDiameterZero},
        CheckCase{"DiameterTextBeforeHeight", With2(&T::diameter, "x", &T::height, "0"), 1, kPoint,
                  kCannot + "the diameter is not a number."},
        CheckCase{"HeightBeforePanels", With2(&T::height, "0", &T::panels, "2"), 1, kPoint,
                  kHeightZero},
        CheckCase{"PanelsBeforeOverhang", With2(&T::panels, "2", &T::overhang, "1000"), 1, kPoint,
                  kThreePanels},
        CheckCase{"PanelsTextBeforeOverhang", With2(&T::panels, "", &T::overhang, "1000"), 1,
                  kPoint, kCannot + "the number of panels is not a number."},
        CheckCase{"OverhangBeforePoints", With2(&T::overhang, "20", &T::points, "2"), 1, kPoint,
                  kTooLongDefault},
        CheckCase{"PointsBeforePrecision", With2(&T::points, "2", &T::precision, "11"), 1, kPoint,
                  kThreePoints},
        CheckCase{"PrecisionBeforeStepCounts", With(&T::precision, "10.5"), 1, kPoint, kPrecision}),
    Name);

// The locale governs both directions: texts are read with a comma, and limits inside messages are
// written with one, as in 19,63. A point is then refused and not taken as a separator of
// thousands.
INSTANTIATE_TEST_SUITE_P(
    CommaLocale, RunInputChecksTest,
    testing::Values(
        CheckCase{"Defaults", Defaults(), 1, kComma, ""},
        CheckCase{"DecimalComma", With2(&T::overhang, "0,5", &T::panels, "3,7"), 1, kComma, ""},
        CheckCase{"LimitWithComma", With(&T::overhang, "20"), 1, kComma,
                  kCannot + "the overhang is too long.  The overhang must be less than 19,63 cm."},
        CheckCase{"PointRefused", With(&T::overhang, "0.5"), 1, kComma,
                  kCannot + "the overhang is not a number." + kUseComma},
        CheckCase{"OverflowWithComma", With(&T::diameter, "1,8e308"), 1, kComma, kDiameterTooLarge},
        CheckCase{"SmallestWithComma", With(&T::diameter, "0,00001"), 1, kComma,
                  kCannot + "the diameter must be at least 0,0001 cm."}),
    Name);

// A text that would read with the other separator gets one more sentence,
// in every field; one that would not read either way does not.
INSTANTIATE_TEST_SUITE_P(
    WrongSeparator, RunInputChecksTest,
    testing::Values(CheckCase{"Diameter", With(&T::diameter, "100.5"), 1, kComma,
                              kCannot + "the diameter is not a number." + kUseComma},
                    CheckCase{"Height", With(&T::height, "0.5e2"), 1, kComma,
                              kCannot + "the height is not a number." + kUseComma},
                    CheckCase{"Panels", With(&T::panels, "8.0"), 1, kComma,
                              kCannot + "the number of panels is not a number." + kUseComma},
                    CheckCase{"Overhang", With(&T::overhang, " .5 "), 1, kComma,
                              kCannot + "the overhang is not a number." + kUseComma},
                    CheckCase{"Points", With(&T::points, "10.5"), 1, kComma,
                              kCannot + "the number of points is not a number." + kUseComma},
                    CheckCase{"Precision", With(&T::precision, "3.5"), 1, kComma,
                              kCannot + "the precision factor is not a number." + kUseComma},
                    CheckCase{"CommaInPointLocale", With(&T::diameter, "100,5"), 1, kPoint,
                              kCannot + "the diameter is not a number." + kUsePoint},
                    CheckCase{"BeyondRangeWithOtherSeparator", With(&T::diameter, "1,8e308"), 1,
                              kPoint, kCannot + "the diameter is not a number." + kUsePoint},
                    CheckCase{"TwoSeparators", With(&T::diameter, "1,000.5"), 1, kPoint,
                              kCannot + "the diameter is not a number."},
                    CheckCase{"Letters", With(&T::diameter, "1,5cm"), 1, kPoint,
                              kCannot + "the diameter is not a number."},
                    CheckCase{"Empty", With(&T::diameter, ""), 1, kComma,
                              kCannot + "the diameter is not a number."}),
    Name);

// The overhang limit is computed from the diameter and the panels, so CheckOverhang must report a
// bad one itself, with that field's own message, when no earlier check has run. One vector
// collects both calls, so the final comparison also proves that each showed a single message, in
// this order.
TEST(CheckOverhangTest, NeedsReadableDiameterAndPanels) {
  std::vector<std::string> shown;
  const ShowMessage show = [&](const std::string& m) { shown.push_back(m); };
  EXPECT_FALSE(CheckOverhang(With(&T::diameter, "abc"), kPoint, show));
  EXPECT_FALSE(CheckOverhang(With(&T::panels, "0"), kPoint, show));
  EXPECT_EQ(shown,
            (std::vector<std::string>{kCannot + "the diameter is not a number.", kThreePanels}));
}

// The same holds for points and precision. 1e9 is a readable number but out of range, so the range
// check is repeated here as well.
TEST(CheckStepCountsTest, NeedsReadablePointsAndPrecision) {
  std::vector<std::string> shown;
  const ShowMessage show = [&](const std::string& m) { shown.push_back(m); };
  EXPECT_FALSE(CheckStepCounts(With(&T::points, "1e9"), kPoint, 1, show));
  EXPECT_FALSE(CheckStepCounts(With(&T::precision, "x"), kPoint, 1, show));
  // With algorithm 0 the check passes even though the precision is unreadable, and adds nothing to
  // shown: the three calls leave only two messages.
  EXPECT_TRUE(CheckStepCounts(With(&T::precision, "x"), kPoint, 0, show));
  EXPECT_EQ(shown, (std::vector<std::string>{kCannot + "at most 32767 points can be calculated.",
                                             kCannot + "the precision factor is not a number."}));
}

}  // namespace
