/*
 * Keeps one table of units and does every lookup, conversion, reading and display from it.
 * UnitNamed, UnitsOf and UnitsFor hand out pointers to the table's own entries, and Convert tells
 * a unit by its address. Typed text is trimmed, matched against the table's suffixes, read as a
 * number or fraction, then converted; a failure comes back as an outcome, not an exception. Going
 * the other way, QuantityText turns a value into text, and LengthToBuyOf rounds a length up to a
 * step that can be bought before using it.
 */
#include "design/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "design/rounding.h"

namespace {

// Within each dimension the first unit is the base; the order elsewhere is
// the one a refusal lists them in.
const std::vector<Unit>& AllUnits() {
  // Built on the first call and kept until the program ends, so pointers to its entries stay good;
  // a copy of an entry would no longer equal the original by address. The last number, where
  // given, is the unit's reading at the base's zero: 0 °C is 32 °F and 273.15 K.
  static const std::vector<Unit> units = {
      {Dimension::kLength, "mm", {"mm"}, 1},
      {Dimension::kLength, "cm", {"cm"}, kMmPerCm},
      {Dimension::kLength, "m", {"m"}, 1000},
      {Dimension::kLength, "in", {"in", "\"", "inch", "inches"}, kMmPerInch},
      {Dimension::kLength, "ft", {"ft", "'", "foot", "feet"}, kMPerFt * 1000},
      {Dimension::kLength, "yd", {"yd", "yard", "yards"}, kMPerYd * 1000},
      {Dimension::kMass, "g", {"g"}, 1},
      {Dimension::kMass, "kg", {"kg"}, 1000},
      {Dimension::kMass, "oz", {"oz"}, kGPerOz},
      {Dimension::kMass, "lb", {"lb", "lbs"}, kGPerLb},
      {Dimension::kSpeed, "m/s", {"m/s"}, 1},
      {Dimension::kSpeed, "km/h", {"km/h"}, 1 / 3.6},
      {Dimension::kSpeed, "ft/s", {"ft/s", "fps"}, kMPerFt},
      {Dimension::kSpeed, "mph", {"mph", "mi/h"}, kMPerFt * 5280 / 3600},
      {Dimension::kTime, "s", {"s"}, 1},
      {Dimension::kTime, "min", {"min"}, 60},
      {Dimension::kTemperature, "\u00B0C", {"\u00B0C", "C", "degC"}, 1},
      {Dimension::kTemperature, "\u00B0F", {"\u00B0F", "F", "degF"}, 5.0 / 9.0, 32},
      {Dimension::kTemperature, "K", {"K"}, 1, 273.15},
      {Dimension::kDensity, "kg/m\u00B3", {"kg/m\u00B3", "kg/m3"}, 1},
      {Dimension::kDensity, "g/cm\u00B3", {"g/cm\u00B3", "g/cm3", "g/cc"}, 1000},
      {Dimension::kDensity, "lb/ft\u00B3", {"lb/ft\u00B3", "lb/ft3"}, kKgM3PerLbFt3},
      {Dimension::kAreaDensity, "g/m\u00B2", {"g/m\u00B2", "g/m2", "gsm"}, 1},
      {Dimension::kAreaDensity, "oz/yd\u00B2", {"oz/yd\u00B2", "oz/yd2", "oz/sqyd"}, kGM2PerOzYd2},
      {Dimension::kLinearDensity, "g/m", {"g/m"}, 1},
      {Dimension::kLinearDensity, "oz/yd", {"oz/yd"}, kGPerOz / kMPerYd},
      {Dimension::kEnergy, "J", {"J"}, 1},
      {Dimension::kEnergy, "ft\u00B7lbf", {"ft\u00B7lbf", "ft*lbf", "ft-lbf", "ftlbf"}, kJPerFtLbf},
  };
  return units;
}

// The symbol must be in the table, spelled as shown there, since the result is dereferenced
// without a test.
const Unit& Named(std::string_view symbol) {
  return *UnitNamed(symbol);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// False for empty text, which is how ReadFraction refuses "3/" and "/8".
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "3/8", "1 1/4", "-1 1/2": a whole number of parts, the denominator not 0.
std::optional<double> ReadFraction(std::string_view text) {
  text = Trimmed(text);
  // The sign comes off first so that it covers both parts: "-1 1/2" is -(1 + 0.5) = -1.5, not
  // -0.5.
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view denominator = Trimmed(text.substr(slash + 1));
  std::string_view before = Trimmed(text.substr(0, slash));
  std::string_view whole;
  // The last blank before the slash parts the whole number from the numerator: "1 1/4" gives "1"
  // and "1". Without a blank, whole stays empty and counts as 0.
  if (const std::size_t space = before.find_last_of(" \t"); space != std::string_view::npos) {
    whole = Trimmed(before.substr(0, space));
    before = before.substr(space + 1);
  }
  // Nine digits at most keep each part exact in a double and std::stod from throwing. A second
  // slash lands in the denominator and fails the digit test.
  if (!AllDigits(before) || !AllDigits(denominator) || (!whole.empty() && !AllDigits(whole)) ||
      before.size() > 9 || denominator.size() > 9 || whole.size() > 9) {
    return std::nullopt;
  }
  const double d = std::stod(std::string(denominator));
  if (d == 0) {
    return std::nullopt;
  }
  const double v =
      (whole.empty() ? 0 : std::stod(std::string(whole))) + std::stod(std::string(before)) / d;
  return negative ? -v : v;
}

std::optional<double> ReadPlain(std::string_view text, const NumberLocale& locale, bool fractions) {
  if (std::optional<double> v = ReadNumber(text, locale)) {
    return v;
  }
  return fractions ? ReadFraction(text) : std::nullopt;
}

}  // namespace

// Compares the shown symbol only, not the typed suffixes: "kg/m³" is found, "kg/m3" is not.
const Unit* UnitNamed(std::string_view symbol) {
  for (const Unit& unit : AllUnits()) {
    if (unit.symbol == symbol) {
      return &unit;
    }
  }
  return nullptr;
}

// Empty for kNumber, which has no entry in the table.
std::vector<const Unit*> UnitsOf(Dimension dimension) {
  std::vector<const Unit*> units;
  for (const Unit& unit : AllUnits()) {
    if (unit.dimension == dimension) {
      units.push_back(&unit);
    }
  }
  return units;
}

double Convert(double v, const Unit& from, const Unit& to) {
  // The same unit gives the value back untouched, without the rounding of a multiplication and a
  // division.
  if (&from == &to) {
    return v;
  }
  // Through the base unit: 59 °F to °C is (59 - 32) * 5/9 = 15, and 15 °C to K is 15 + 273.15 =
  // 288.15. The dimensions are not compared here, so the caller must have done it.
  return (v - from.zero) * from.size / to.size + to.zero;
}

UnitPair UnitsFor(FieldKind kind) {
  switch (kind) {
    case FieldKind::kPayloadMass:
      return {&Named("g"), &Named("oz")};
    case FieldKind::kHeight:
      return {&Named("m"), &Named("ft")};
    case FieldKind::kSpeed:
      return {&Named("m/s"), &Named("ft/s")};
    case FieldKind::kTime:
      return {&Named("s"), &Named("s")};
    case FieldKind::kTemperature:
      return {&Named("\u00B0C"), &Named("\u00B0F")};
    case FieldKind::kAirDensity:
      return {&Named("kg/m\u00B3"), &Named("lb/ft\u00B3")};
    case FieldKind::kCanopyLength:
      return {&Named("cm"), &Named("in")};
    case FieldKind::kGap:
      return {&Named("mm"), &Named("in")};
    case FieldKind::kFabricWeight:
      return {&Named("g/m\u00B2"), &Named("oz/yd\u00B2")};
    case FieldKind::kLineWeight:
      return {&Named("g/m"), &Named("oz/yd")};
    case FieldKind::kEnergy:
      return {&Named("J"), &Named("ft\u00B7lbf")};
    case FieldKind::kLineLength:
      break;
  }
  return {&Named("m"), &Named("yd")};
}

QuantityReading ReadQuantity(std::string_view text, const Unit& shown, const Unit& into,
                             const NumberLocale& locale, bool fractions) {
  QuantityReading reading;
  const std::string_view trimmed = Trimmed(text);
  // The longest suffix that the text ends with, of any unit: "m/s" before "s",
  // "oz/yd2" before "2".
  const Unit* named = nullptr;
  std::size_t length = 0;
  for (const Unit& unit : AllUnits()) {
    for (const std::string& suffix : unit.suffixes) {
      // The text must be longer than the suffix, so a unit alone names nothing. "15 ft/s" matches
      // "s" and then the longer "ft/s", whatever their order in the table.
      if (suffix.size() > length && trimmed.size() > suffix.size() && trimmed.ends_with(suffix)) {
        named = &unit;
        length = suffix.size();
      }
    }
  }
  if (named != nullptr) {
    const std::optional<double> v =
        ReadPlain(trimmed.substr(0, trimmed.size() - length), locale, fractions);
    // The unit counts only if a number stands before it; other words that happen to end in "s" are
    // thus kNotANumber, not kWrongUnit.
    if (v) {
      if (named->dimension != into.dimension) {
        reading.outcome = QuantityReading::Outcome::kWrongUnit;
        reading.unit = named->symbol;
        return reading;
      }
      reading.outcome = QuantityReading::Outcome::kValue;
      // "1 1/4in" into mm: 1.25 * 25.4 = 31.75.
      reading.value = Convert(*v, *named, into);
      return reading;
    }
  }
  if (const std::optional<double> v = ReadPlain(trimmed, locale, fractions)) {
    reading.outcome = QuantityReading::Outcome::kValue;
    reading.value = Convert(*v, shown, into);
  }
  return reading;
}

std::string UnitListText(Dimension dimension) {
  const std::vector<const Unit*> units = UnitsOf(dimension);
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i > 0) {
      text += i + 1 == units.size() ? " or " : ", ";
    }
    // As one types it: "g/m2" for "g/m²", "F" for "°F".
    for (const std::string& suffix : units[i]->suffixes) {
      // The cast matters where char is signed: a byte of "²" would be negative there and pass as
      // ASCII. Each unit needs one ASCII suffix, or its place in the list stays blank.
      if (std::all_of(suffix.begin(), suffix.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        text += suffix;
        break;
      }
    }
  }
  return text;
}

std::string QuantityText(double v, int decimals, const NumberLocale& locale, bool sixteenths) {
  if (sixteenths) {
    const double parts = v * 16;
    const double whole = RoundHalfEven(parts);
    // Exactly a sixteenth, give or take the rounding of a conversion.
    if (std::fabs(parts - whole) <= 1e-9 * std::max(1.0, std::fabs(parts)) &&
        std::fabs(whole) < 1e9) {
      // Dividing the magnitude keeps the remainder from going negative; the sign is written
      // separately. The bound of 1e9 above keeps the cast in range.
      const auto n = static_cast<std::int64_t>(std::fabs(whole));
      std::int64_t numerator = n % 16;
      std::int64_t denominator = 16;
      // Halving is enough to reduce a fraction of 16: 1.25 is 20 sixteenths, so 4/16 becomes 1/4
      // after the whole 1. A zero numerator must be kept out, or the loop would not end.
      while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
      }
      std::string text = whole < 0 ? "-" : "";
      // The whole part is left out of "3/8", but zero still shows as "0".
      if (n / 16 != 0 || numerator == 0) {
        text += std::to_string(n / 16);
      }
      if (numerator != 0) {
        // Appended piece by piece: GCC 12 warns falsely about a prefix
        // added to a temporary string.
        if (n / 16 != 0) {
          text += ' ';
        }
        text += std::to_string(numerator);
        text += '/';
        text += std::to_string(denominator);
      }
      return text;
    }
  }
  // Also reached with sixteenths asked for, when the value is not one, such as 0.3. Adding 0.0
  // turns a negative zero into plain zero.
  return NumberText(Round(v, decimals) + 0.0, locale);
}

LengthToBuy LengthToBuyOf(double lengthMm, UnitSystem system, const NumberLocale& locale) {
  // The billionth forgives a length that is a whole step but for the last
  // bits of its arithmetic; it is far below any cloth's cut.
  const auto stepsUp = [](double steps) {
    // The allowance grows with the step count, as rounding error does. The outer max keeps a zero
    // length at 0 instead of negative zero.
    return std::max(0.0, std::ceil(steps - 1e-9 * std::max(1.0, steps)));
  };
  LengthToBuy buy;
  if (system == UnitSystem::kImperial) {
    // 1900 mm is 16.62 eighths of a yard, so 17: 1943.1 mm, or 2 1/8 yd.
    const double eighths = stepsUp(lengthMm / (kMPerYd * 1000) * 8);
    buy.mm = eighths * kMPerYd * 1000 / 8;
    buy.text = QuantityText(eighths / 8, 3, locale, true) + " yd (" +
               QuantityText(eighths * kInchesPerYd / 8, 1, locale) + " in)";
    return buy;
  }
  // 1575 mm is 157.5 cm and becomes 158; the length and its text both come from this count, so
  // they agree.
  const double cm = stepsUp(lengthMm / kMmPerCm);
  buy.mm = cm * kMmPerCm;
  buy.text = FixedText(cm / 100, 2, locale) + " m (" + NumberText(cm, locale) + " cm)";
  return buy;
}
