// The units a user types and reads, and their one set of conversion factors.
//
//   Unit: one unit of one dimension, its symbol as shown ("g/m²") and the
//   suffixes a user may type for it ("g/m2"), with its size in the
//   dimension's base unit.
//   UnitsFor: the metric and the imperial unit a field shows.
//   ReadQuantity: a typed number with an optional unit suffix (and, for
//   lengths, a fraction such as "1 1/4"), in the unit it names or else in
//   the field's own unit, converted to the unit the program keeps.
//   QuantityText: a value in the unit a field shows, as the field shows it.
//
// Every factor is the published one: the international inch, foot, yard and
// pound (1959), and what follows from them; none is written anywhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/choice_names.h"
#include "design/number_locale.h"

inline constexpr double kMmPerCm = 10.0;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMPerFt = 0.3048;
inline constexpr double kMPerYd = 0.9144;
inline constexpr double kInchesPerYd = 36;
inline constexpr double kGPerLb = 453.59237;
inline constexpr double kGPerOz = kGPerLb / 16;
// 33.9057 g/m², from the ounce and the yard themselves.
inline constexpr double kGM2PerOzYd2 = kGPerOz / (kMPerYd * kMPerYd);
inline constexpr double kKgM3PerLbFt3 = kGPerLb / 1000 / (kMPerFt * kMPerFt * kMPerFt);
inline constexpr double kStandardGravity = 9.80665;  // m/s², which defines the pound-force
inline constexpr double kNPerLbf = kGPerLb / 1000 * kStandardGravity;
inline constexpr double kJPerFtLbf = kNPerLbf * kMPerFt;

// The Metric/Imperial choice of a window, the cm/in choice of a pattern.
enum class UnitSystem { kMetric, kImperial };
// As the Descent and Size window's results, its settings and velgora-cli name them.
inline constexpr ChoiceNames<UnitSystem, 2> kUnitSystemNames{{"metric", "imperial"}};

enum class Dimension {
  kLength,         // base mm
  kMass,           // base g
  kSpeed,          // base m/s
  kTime,           // base s
  kTemperature,    // base degrees Celsius
  kDensity,        // base kg/m³
  kAreaDensity,    // base g/m²
  kLinearDensity,  // base g/m
  kEnergy,         // base J
  kNumber,         // no unit at all
};

struct Unit {
  Dimension dimension;
  const char* symbol;                 // as shown: "kg/m³"
  std::vector<std::string> suffixes;  // as typed, the symbol among them
  double size;                        // one of it in the base unit
  double zero = 0;                    // its value at the base unit's zero (°F: 32)
};

// The units by their symbols; nothing for a symbol no unit has.
const Unit* UnitNamed(std::string_view symbol);
// Every unit of a dimension, the most common first.
std::vector<const Unit*> UnitsOf(Dimension dimension);

// v in `from` as a value in `to`, both of one dimension.
double Convert(double v, const Unit& from, const Unit& to);

// What a field shows in each unit system.
struct UnitPair {
  const Unit* metric;
  const Unit* imperial;
  const Unit& In(UnitSystem system) const {
    return system == UnitSystem::kImperial ? *imperial : *metric;
  }
};

// The field kinds, each with its pair of units.
enum class FieldKind {
  kPayloadMass,   // g, oz
  kHeight,        // m, ft: altitude, drop height
  kSpeed,         // m/s, ft/s
  kTime,          // s in both
  kTemperature,   // °C, °F
  kAirDensity,    // kg/m³, lb/ft³
  kCanopyLength,  // cm, in: the canopy, the allowances, the roll width
  kGap,           // mm, in
  kFabricWeight,  // g/m², oz/yd²
  kLineWeight,    // g/m, oz/yd
  kLineLength,    // m, yd: line to buy
  kEnergy,        // J, ft·lbf: landing energy
};
UnitPair UnitsFor(FieldKind kind);

// How a typed text went.
struct QuantityReading {
  enum class Outcome {
    kValue,       // value holds the number in the unit asked for
    kNotANumber,  // no number, or a number with words after it that name no unit
    kWrongUnit,   // a unit of another dimension: `unit` is its symbol
  };
  Outcome outcome = Outcome::kNotANumber;
  double value = 0;
  std::string unit;
};

// The text as a value in `into`: a number in the locale, optionally followed
// by one of the suffixes of a unit of into's dimension ("5.3oz", "15 ft/s",
// "59F", "1.1 oz/yd2"), read in that unit; without one, in `shown`. With
// fractions, lengths also read as "3/8", "1 1/4" or "1 1/4in".
QuantityReading ReadQuantity(std::string_view text, const Unit& shown, const Unit& into,
                             const NumberLocale& locale, bool fractions = false);

// "cm, mm, m, in, ft or yd": the suffixes a dimension takes, to name them in
// a refusal.
std::string UnitListText(Dimension dimension);

// v (in the unit shown) as a field shows it: rounded to `decimals` places
// with trailing zeros dropped, or, with fractions in inches, as a whole
// number of sixteenths where it is one ("3/8", "1 1/4", "2").
std::string QuantityText(double v, int decimals, const NumberLocale& locale,
                         bool sixteenths = false);

// A fabric length to buy: the layout's length rounded up, never shorter than
// the layout needs. Metric: to the next whole centimetre, "1.58 m (158 cm)";
// imperial: to the next eighth of a yard, "2 1/8 yd (76.5 in)".
struct LengthToBuy {
  double mm = 0;  // the rounded length
  std::string text;
};
LengthToBuy LengthToBuyOf(double lengthMm, UnitSystem system, const NumberLocale& locale);
