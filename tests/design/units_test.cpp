/*
 * Checks how typed quantities are read, converted and written back. Units are looked up by symbol,
 * a reading takes its unit from the suffix or else from the field, and the value is converted into
 * the unit asked for. The text side shows inches as fractions and rounds a length up to an amount
 * that can be bought. Both directions take the locale's decimal separator.
 */
#include "design/units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const NumberLocale kComma{","};

// The symbol must be one the lookup knows, since the pointer is dereferenced for the reference
// that the conversions take.
const Unit& U(const char* symbol) {
  const Unit* unit = UnitNamed(symbol);
  EXPECT_NE(unit, nullptr) << symbol;
  return *unit;
}

// The published definitions, each checked once against the factors.
TEST(UnitsTest, TheFactorsAreThePublishedOnes) {
  EXPECT_EQ(Convert(1, U("in"), U("mm")), 25.4);
  EXPECT_EQ(Convert(1, U("ft"), U("m")), 0.3048);
  EXPECT_EQ(Convert(1, U("yd"), U("m")), 0.9144);
  EXPECT_EQ(Convert(1, U("lb"), U("kg")), 0.45359237);
  EXPECT_DOUBLE_EQ(Convert(16, U("oz"), U("lb")), 1);
  // 28.349523125 g over 0.83612736 m² gives 33.9057; the tolerance is half a unit in that fourth
  // decimal.
  EXPECT_NEAR(Convert(1, U("oz/yd\u00B2"), U("g/m\u00B2")), 33.9057, 5e-5);
  EXPECT_NEAR(Convert(1, U("lb/ft\u00B3"), U("kg/m\u00B3")), 16.0185, 5e-5);
  EXPECT_DOUBLE_EQ(Convert(212, U("\u00B0F"), U("\u00B0C")), 100);
  EXPECT_DOUBLE_EQ(Convert(-40, U("\u00B0C"), U("\u00B0F")), -40);
  EXPECT_DOUBLE_EQ(Convert(0, U("K"), U("\u00B0C")), -273.15);
}

// Here shown is the unit assumed when the text has no suffix, and into is the unit of the expected
// value.
struct ReadCase {
  const char* text;
  const char* shown;
  const char* into;
  bool fractions;
  double expected;
};

TEST(UnitsTest, ATypedSuffixNamesTheUnitElseTheFieldsUnitHolds) {
  const ReadCase cases[] = {
      {"60", "in", "cm", false, 152.4},            // no suffix: the unit shown
      {"60in", "cm", "cm", false, 152.4},          // a suffix beats the unit shown
      {" 60 \" ", "cm", "cm", false, 152.4},       // inch mark
      {"5.3oz", "g", "g", false, 150.2524725625},  // 5.3 x 28.349523125
      {"100ft", "m", "m", false, 30.48},
      {"15ft/s", "m/s", "m/s", false, 4.572},  // ft/s, not s
      {"15 m/s", "ft/s", "m/s", false, 15},
      {"59F", "\u00B0C", "\u00B0C", false, 15},
      {"59 \u00B0F", "\u00B0C", "\u00B0C", false, 15},
      {"1.1 oz/yd2", "g/m\u00B2", "g/m\u00B2", false, 1.1 * 28.349523125 / (0.9144 * 0.9144)},
      {"37.3g/m\u00B2", "oz/yd\u00B2", "g/m\u00B2", false, 37.3},
      {"3/8", "in", "cm", true, 0.9525},   // 3/8 x 2.54
      {"1 1/4", "in", "cm", true, 3.175},  // 5/4 x 2.54
      {"1 1/4in", "cm", "cm", true, 3.175},
      {"5mm", "cm", "cm", false, 0.5},    // mm, not m
      {"2 min", "s", "s", false, 120},    // min, not in
      {"1e3 g", "oz", "g", false, 1000},  // an exponent is no unit
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    // For "60" shown in inches and read into centimetres, the result is 60 x 2.54 = 152.4.
    const QuantityReading r = ReadQuantity(c.text, U(c.shown), U(c.into), {}, c.fractions);
    ASSERT_EQ(r.outcome, QuantityReading::Outcome::kValue);
    EXPECT_DOUBLE_EQ(r.value, c.expected);
  }
  // The comma locale's separator, with and without a suffix.
  EXPECT_DOUBLE_EQ(ReadQuantity("5,3oz", U("g"), U("g"), kComma).value, 150.2524725625);
  // Without a suffix the shown unit holds: 1.5 ft x 0.3048 = 0.4572 m.
  EXPECT_DOUBLE_EQ(ReadQuantity("1,5", U("ft"), U("m"), kComma).value, 0.4572);
}

TEST(UnitsTest, ASuffixOfAnotherKindOrNoUnitIsRefused) {
  // Ounces are a known unit but no length, so the outcome differs from that of an unknown word and
  // carries the suffix for a message.
  const QuantityReading wrong = ReadQuantity("5oz", U("cm"), U("cm"), {});
  EXPECT_EQ(wrong.outcome, QuantityReading::Outcome::kWrongUnit);
  EXPECT_EQ(wrong.unit, "oz");
  // Fractions are not asked for here, so even "1/2" is no number, although the same form is read
  // when the flag is set.
  for (const char* text : {"5 furlongs", "oz", "", "3/0", "1/2", "5.3.1in"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadQuantity(text, U("in"), U("cm"), {}).outcome,
              QuantityReading::Outcome::kNotANumber);
  }
  EXPECT_EQ(UnitListText(Dimension::kLength), "mm, cm, m, in, ft or yd");
  EXPECT_EQ(UnitListText(Dimension::kAreaDensity), "g/m2 or oz/yd2");
}

TEST(UnitsTest, WholeSixteenthsShowAsFractionsOthersAsDecimals) {
  const struct {
    double inches;
    const char* text;
  } cases[] = {
      {0.375, "3/8"},
      {1.25, "1 1/4"},
      {2, "2"},
      {0.0625, "1/16"},
      {0, "0"},
      {15.9375, "15 15/16"},
      {0.3937007874015748, "0.394"},  // 1 cm
      {1.0 / 32, "0.031"},
  };
  for (const auto& c : cases) {
    // 1.25 is 20 sixteenths, reduced to 1 1/4. 1/32 is half a sixteenth, so it falls back to three
    // decimals, 0.031.
    EXPECT_EQ(QuantityText(c.inches, 3, {}, true), c.text) << c.inches;
  }
  // 0.9525 cm is exactly 3/8 in, though the division leaves a last bit.
  EXPECT_EQ(QuantityText(Convert(0.9525, U("cm"), U("in")), 3, {}, true), "3/8");
  EXPECT_EQ(QuantityText(0.3937007874015748, 3, kComma, true), "0,394");
}

TEST(UnitsTest, TheLengthToBuyIsRoundedUpAndNeverShort) {
  const struct {
    double mm;
    UnitSystem system;
    const char* text;
    double boughtMm;
  } cases[] = {
      {337.4, UnitSystem::kMetric, "0.34 m (34 cm)", 340},
      {1571, UnitSystem::kMetric, "1.58 m (158 cm)", 1580},
      {1580, UnitSystem::kMetric, "1.58 m (158 cm)", 1580},  // exactly a centimetre
      {1580.001, UnitSystem::kMetric, "1.59 m (159 cm)", 1590},
      // 2 1/8 yd is 76.5 in, 1943.1 mm; a hair beyond gets the next eighth.
      {1943.1, UnitSystem::kImperial, "2 1/8 yd (76.5 in)", 1943.1},
      {1943.2, UnitSystem::kImperial, "2 1/4 yd (81 in)", 2057.4},
      {1830.8, UnitSystem::kImperial, "2 1/8 yd (76.5 in)", 1943.1},  // 183.08 cm
      {914.4, UnitSystem::kImperial, "1 yd (36 in)", 914.4},
      {100, UnitSystem::kImperial, "1/8 yd (4.5 in)", 114.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Metric lengths go up to the next centimetre, imperial ones to the next eighth of a yard
    // (114.3 mm). 1830.8 mm is just over 16 eighths (1828.8), so 17 are bought: 1943.1 mm.
    const LengthToBuy buy = LengthToBuyOf(c.mm, c.system, {});
    EXPECT_EQ(buy.text, c.text);
    EXPECT_NEAR(buy.mm, c.boughtMm, 1e-9);
    // The small slack absorbs rounding when the length is already a whole step.
    EXPECT_GE(buy.mm, c.mm - 1e-6);
  }
  EXPECT_EQ(LengthToBuyOf(1571, UnitSystem::kMetric, kComma).text, "1,58 m (158 cm)");
  EXPECT_EQ(LengthToBuyOf(1830.8, UnitSystem::kImperial, kComma).text, "2 1/8 yd (76,5 in)");
}

}  // namespace
