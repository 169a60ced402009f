/*
 * Checks the arithmetic and text forms used to show numbers: Round to a count of decimals,
 * NumberText in a general format of 15 significant digits, and ExactNumberText with enough digits
 * to restore the double. The two parameterized suites compare results exactly, without a
 * tolerance, so a change in the order of multiplying, rounding and dividing can show up as a
 * failure.
 */
#include "design/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct RoundCase {
  const char* name;
  double value;
  int decimals;
  double expected;
};

class RoundTest : public testing::TestWithParam<RoundCase> {};

// The tie is judged after scaling: 0.125 * 100 is exactly 12.5 and goes to the even 12, giving
// 0.12, while 0.375 * 100 is 37.5 and goes to 38, giving 0.38.
TEST_P(RoundTest, RoundsTiesToEvenOnTheProduct) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(Round(c.value, c.decimals), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTest,
    testing::Values(
        RoundCase{"Round_0_125_2", 0.125, 2, 0.12}, RoundCase{"Round_0_375_2", 0.375, 2, 0.38},
        RoundCase{"Round_2_25_1", 2.25, 1, 2.2}, RoundCase{"Round_2_75_1", 2.75, 1, 2.8},
        RoundCase{"Round_3_1", 3, 1, 3},
        // 1.005 is stored a little below, and 1.005 * 100 is exactly 100.49999999999999.
        RoundCase{"Round_1_005_2", 1.005, 2, 1.0}, RoundCase{"Round_2_5_0", 2.5, 0, 2},
        RoundCase{"Round_3_5_0", 3.5, 0, 4}, RoundCase{"Round_Minus_2_5_0", -2.5, 0, -2},
        RoundCase{"Round_Minus_0_125_2", -0.125, 2, -0.12},
        RoundCase{"Round_Limit_2", 19.634954084936208, 2, 19.63},
        RoundCase{"Round_Angle_4", 1.8842263130, 4, 1.8842}),
    [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  double value;
  const char* expected;
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, WritesTheGeneralFormat) {
  const TextCase& c = GetParam();
  EXPECT_EQ(NumberText(c.value), c.expected);
}

// Plain notation runs from 0.0001 up to 15 whole digits; 9.9e-5 and 1e15 take an exponent of at
// least two digits. The form is chosen after rounding: 999999999999999.9 becomes 1000000000000000
// at 15 digits, so it is written as 1E+15. Trailing zeros are dropped, and negative zero loses its
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    testing::Values(
        TextCase{"Three", 3, "3"}, TextCase{"Limit", 19.63, "19.63"}, TextCase{"Half", 0.5, "0.5"},
        TextCase{"OneThird", 1.0 / 3, "0.333333333333333"},
        TextCase{"TwoThirds", 2.0 / 3, "0.666666666666667"},
        TextCase{"SmallExponent", 1.5e-5, "1.5E-05"}, TextCase{"TenTo15", 1e15, "1E+15"},
        TextCase{"Zero", 0.0, "0"}, TextCase{"NegativeZero", -0.0, "0"},
        TextCase{"Negative", -19.63, "-19.63"}, TextCase{"NegativeSmall", -0.25, "-0.25"},
        TextCase{"SmallestPlain", 1e-4, "0.0001"},
        TextCase{"PlainFraction", 0.00012345, "0.00012345"},
        TextCase{"JustBelowPlain", 9.9e-5, "9.9E-05"},
        TextCase{"LargestPlainExponent", 123456789012345.0, "123456789012345"},
        TextCase{"FifteenDigitsRoundUp", 999999999999999.9, "1E+15"},
        TextCase{"SixteenDigitsRounded", 1234567890123456.0, "1.23456789012346E+15"},
        TextCase{"WholeWithZeros", 1000000000, "1000000000"},
        TextCase{"TrailingZerosDropped", 100.5, "100.5"},
        TextCase{"RoundsToFifteenDigits", 0.1 + 0.2, "0.3"},
        TextCase{"ThreeDigitExponent", 1e100, "1E+100"},
        TextCase{"NegativeThreeDigitExponent", -2.5e-300, "-2.5E-300"},
        TextCase{"Area", 7853.981633974483, "7853.98163397448"},
        TextCase{"Largest", std::numeric_limits<double>::max(), "1.79769313486232E+308"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(NumberTextLocaleTest, UsesTheLocaleSeparatorInBothForms) {
  const NumberLocale comma{","};
  EXPECT_EQ(NumberText(19.63, comma), "19,63");
  EXPECT_EQ(NumberText(0.5, comma), "0,5");
  EXPECT_EQ(NumberText(1.5e-5, comma), "1,5E-05");
  EXPECT_EQ(NumberText(100, comma), "100");
}

// Unlike NumberText, this form keeps up to 17 significant digits and writes a small "e". That is
// why 0.1 shows its stored excess, while 30 stays short.
TEST(ExactNumberTextTest, ReadsBackAsTheSameDouble) {
  EXPECT_EQ(ExactNumberText(0.1), "0.10000000000000001");
  EXPECT_EQ(ExactNumberText(30), "30");
  EXPECT_EQ(ExactNumberText(-2.5e-300), "-2.5e-300");
  const double third = 1.0 / 3;
  EXPECT_EQ(std::stod(ExactNumberText(third)), third);
}

}  // namespace
