/*
 * Checks how typed text is read as a double under a locale's decimal separator, down to the sign
 * of zero. One row type drives two parameterized suites: an accepted row must give exactly the
 * expected double, a refused row an empty optional. The tests after them cover ReadNumberOrRange,
 * which separates an overflow from a text that is no number, and ReadsWithOtherSeparator, which
 * tells whether a different separator would have made the text readable.
 */
#include "design/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

const NumberLocale kPoint{"."};
const NumberLocale kComma{","};

struct ReadCase {
  const char* name;
  std::string text;
  NumberLocale locale;
  // Empty means that the text must be refused.
  std::optional<double> expected;
};

class ReadNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsOrRefuses) {
  const ReadCase& c = GetParam();
  const std::optional<double> value = ReadNumber(c.text, c.locale);
  // Ends the test on a mismatch, since the lines below dereference both optionals once the row
  // expects a value.
  ASSERT_EQ(value.has_value(), c.expected.has_value()) << "text: \"" << c.text << "\"";
  if (c.expected) {
    EXPECT_EQ(*value, *c.expected) << "text: \"" << c.text << "\"";
    // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart; the sign bit
    // can.
    EXPECT_EQ(std::signbit(*value), std::signbit(*c.expected)) << "text: \"" << c.text << "\"";
  }
}

const std::optional<double> kRefused;

// Too small is not an error: 1e-400 lies below the smallest subnormal and reads as zero with its
// sign kept, and 0.00000000001e-320 is 1e-331, which does the same. A zero mantissa stays zero
// whatever its exponent, so 0e99999 is no overflow. The multi-byte separator is split from the "5"
// because a hex escape would otherwise take that digit in as well. Row names become test names, so
// they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ReadNumberTest,
    testing::Values(
        ReadCase{"Whole", "100", kPoint, 100.0}, ReadCase{"Fraction", "19.63", kPoint, 19.63},
        ReadCase{"LeadingSeparator", ".5", kPoint, 0.5},
        ReadCase{"TrailingSeparator", "5.", kPoint, 5.0}, ReadCase{"Spaces", "  8  ", kPoint, 8.0},
        ReadCase{"Tabs", "\t2.5\t", kPoint, 2.5}, ReadCase{"Plus", "+3", kPoint, 3.0},
        ReadCase{"Minus", "-0.1", kPoint, -0.1}, ReadCase{"NegativeZero", "-0", kPoint, -0.0},
        ReadCase{"Exponent", "1.5e3", kPoint, 1500.0},
        ReadCase{"CapitalExponent", "1E-5", kPoint, 1e-5},
        ReadCase{"SignedExponent", "2e+2", kPoint, 200.0},
        ReadCase{"LeadingZeros", "007.50", kPoint, 7.5},
        ReadCase{"Largest", "1.7976931348623157e308", kPoint, 1.7976931348623157e308},
        ReadCase{"Subnormal", "4.9e-324", kPoint, 4.9e-324},
        ReadCase{"UnderflowIsZero", "1e-400", kPoint, 0.0},
        ReadCase{"NegativeUnderflowIsNegativeZero", "-1e-400", kPoint, -0.0},
        ReadCase{"FractionUnderflow", "0.00000000001e-320", kPoint, 0.0},
        ReadCase{"ZeroWithHugeExponent", "0e99999", kPoint, 0.0},
        ReadCase{"Comma", "0,5", kComma, 0.5}, ReadCase{"CommaExponent", "1,5e3", kComma, 1500.0},
        ReadCase{"MultiByteSeparator",
                 "2\xd9\xab"
                 "5",
                 NumberLocale{"\xd9\xab"}, 2.5}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Too large is refused, unlike too small: 1.7976931348623159e308 differs from the accepted largest
// double only in its last digit, yet already rounds to infinity. Group separators are refused in
// both locales, so "1,000.5" cannot be taken for 1 or 1000.5. The embedded NUL needs the explicit
// length 3, or the string would end after "1" and read as a number. Spaces and tabs are accepted
// around a number, but a no-break space is not.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReadNumberTest,
    testing::Values(ReadCase{"Empty", "", kPoint, kRefused},
                    ReadCase{"OnlySpaces", "   ", kPoint, kRefused},
                    ReadCase{"Letters", "abc", kPoint, kRefused},
                    ReadCase{"TrailingGarbage", "12abc", kPoint, kRefused},
                    ReadCase{"InnerSpace", "1 000", kPoint, kRefused},
                    ReadCase{"SpaceAfterSign", "- 5", kPoint, kRefused},
                    ReadCase{"Infinity", "inf", kPoint, kRefused},
                    ReadCase{"InfinityWord", "Infinity", kPoint, kRefused},
                    ReadCase{"NotANumber", "nan", kPoint, kRefused},
                    ReadCase{"Overflow", "1e999", kPoint, kRefused},
                    ReadCase{"NegativeOverflow", "-1e999", kPoint, kRefused},
                    ReadCase{"JustAboveLargest", "1.7976931348623159e308", kPoint, kRefused},
                    ReadCase{"LongMantissaOverflow", std::string(400, '9'), kPoint, kRefused},
                    ReadCase{"HugeExponent", "1e99999999999999999999", kPoint, kRefused},
                    ReadCase{"SignOnly", "-", kPoint, kRefused},
                    ReadCase{"SeparatorOnly", ".", kPoint, kRefused},
                    ReadCase{"TwoSeparators", "1.2.3", kPoint, kRefused},
                    ReadCase{"TwoSigns", "+-1", kPoint, kRefused},
                    ReadCase{"EmptyExponent", "1e", kPoint, kRefused},
                    ReadCase{"ExponentSignOnly", "1e+", kPoint, kRefused},
                    ReadCase{"Hexadecimal", "0x10", kPoint, kRefused},
                    ReadCase{"GroupSeparator", "1,000.5", kPoint, kRefused},
                    ReadCase{"CommaInPointLocale", "0,5", kPoint, kRefused},
                    ReadCase{"PointInCommaLocale", "0.5", kComma, kRefused},
                    ReadCase{"CommaGroupSeparator", "1.000,5", kComma, kRefused},
                    ReadCase{"EmbeddedNul",
                             std::string("1\0"
                                         "2",
                                         3),
                             kPoint, kRefused},
                    ReadCase{"NoBreakSpace",
                             "\xc2\xa0"
                             "1",
                             kPoint, kRefused}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadNumberOrRangeTest, TellsBeyondRangeFromNotANumber) {
  using Outcome = NumberReading::Outcome;
  // Infinity compares equal to itself, so the value of an overflow can be checked with EXPECT_EQ
  // like the others.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::string text;
    NumberLocale locale;
    Outcome outcome;
    double value;
  };
  // An overflow carries an infinity with the sign of the text, and a text that is no number
  // carries 0. The whole text must be well formed before its range counts: "1e309x" is not a
  // number rather than beyond range, and so is "1,8e308" in the point locale, although the comma
  // locale finds it beyond range. The word "inf" is not a number either, so an infinity here comes
  // from digits that overflow.
  const Case cases[] = {
      {"ReadNumberOrRange(19.63)", "19.63", kPoint, Outcome::kNumber, 19.63},
      {"ReadNumberOrRange(1e308)", "1e308", kPoint, Outcome::kNumber, 1e308},
      {"ReadNumberOrRange(1e-400)", "1e-400", kPoint, Outcome::kNumber, 0.0},
      {"ReadNumberOrRange(1e309)", "1e309", kPoint, Outcome::kBeyondRange, kInfinity},
      {"ReadNumberOrRange(1.8e308)", "1.8e308", kPoint, Outcome::kBeyondRange, kInfinity},
      {"ReadNumberOrRange(400 digits)", std::string(400, '9'), kPoint, Outcome::kBeyondRange,
       kInfinity},
      {"ReadNumberOrRange(-1e309)", "-1e309", kPoint, Outcome::kBeyondRange, -kInfinity},
      {"ReadNumberOrRange(1,8e308 comma)", "1,8e308", kComma, Outcome::kBeyondRange, kInfinity},
      {"ReadNumberOrRange(1,8e308 point)", "1,8e308", kPoint, Outcome::kNotANumber, 0.0},
      {"ReadNumberOrRange(inf)", "inf", kPoint, Outcome::kNotANumber, 0.0},
      {"ReadNumberOrRange(empty)", "", kPoint, Outcome::kNotANumber, 0.0},
      {"ReadNumberOrRange(1e309x)", "1e309x", kPoint, Outcome::kNotANumber, 0.0},
  };
  for (const Case& c : cases) {
    const NumberReading reading = ReadNumberOrRange(c.text, c.locale);
    EXPECT_EQ(reading.outcome, c.outcome) << c.name;
    EXPECT_EQ(reading.value, c.value) << c.name;
    // ReadNumber itself still refuses all but numbers.
    EXPECT_EQ(ReadNumber(c.text, c.locale).has_value(), c.outcome == Outcome::kNumber) << c.name;
  }
}

TEST(ReadsWithOtherSeparatorTest, OnlyWhereTheOtherSeparatorMakesANumber) {
  struct Case {
    const char* name;
    std::string text;
    NumberLocale locale;
    bool reads;
  };
  // The answer is true only if the text fails as it stands and reads once the separator is another
  // one. "0.5" in the point locale and "5" in the comma locale already read, so they give false.
  // "1,8e308" gives true although its value is beyond the range. A locale with neither point nor
  // comma treats both as the other separator. "1,000.5" holds both marks and reads with neither.
  const Case cases[] = {
      {"ReadsWithOtherSeparator(0.5, comma)", "0.5", kComma, true},
      {"ReadsWithOtherSeparator(0,5, point)", "0,5", kPoint, true},
      {"ReadsWithOtherSeparator(1,8e308, point)", "1,8e308", kPoint, true},
      {"ReadsWithOtherSeparator(0.5, other)", "0.5", NumberLocale{"\xd9\xab"}, true},
      {"ReadsWithOtherSeparator(0,5, other)", "0,5", NumberLocale{"\xd9\xab"}, true},
      {"ReadsWithOtherSeparator(0.5, point)", "0.5", kPoint, false},
      {"ReadsWithOtherSeparator(5, comma)", "5", kComma, false},
      {"ReadsWithOtherSeparator(1,000.5, point)", "1,000.5", kPoint, false},
      {"ReadsWithOtherSeparator(abc, comma)", "abc", kComma, false},
      {"ReadsWithOtherSeparator(empty, comma)", "", kComma, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadsWithOtherSeparator(c.text, c.locale), c.reads) << c.name;
  }
}

}  // namespace
