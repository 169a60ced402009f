// The flight's inputs as the user types them, and their reading: every text
// that cannot be used is refused with a message that names its field and
// the field's range, so that no result is ever computed from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "design/number_locale.h"
#include "design/units.h"
#include "flight/descent.h"

enum class FlightField {
  kPayloadMass,
  kCd,
  kAltitude,
  kTemperature,
  kAirDensity,
  kDropHeight,
  kDeploySpeed,
  kCx,
  kLineFactor,
  kDescentRate,
  kDescentTime,
  kMeasuredRate,
  kWindSpeed,
  kWindHeight,
  kMaxLandingEnergy,
  kMaxDrift,
  kMinTimeAloft,
  kMaxTimeAloft,
  kFabricWeight,
  kLineWeight,
};
// Tables indexed by FlightField check their size against this; it follows
// the last field.
inline constexpr std::size_t kFlightFieldCount =
    static_cast<std::size_t>(FlightField::kLineWeight) + 1;

struct FlightRange {
  const char* name;  // as the messages name it: "the payload mass"
  const char* unit;  // "g", or "" for a plain number
  double min;
  bool minIncluded;
  double max;
};

const FlightRange& RangeOf(FlightField field);

// The most a payload may weigh, and the canopy's fabric too, g.
inline constexpr double kMaxMassG = 1e6;

// Why the material calculator's fabric mass cannot be carried, or nothing.
std::optional<std::string> FabricMassRefusal(double fabricMassG, const NumberLocale& locale);

struct FlightRefusal {
  FlightField field = FlightField::kPayloadMass;
  std::string message;
};

// The texts in the units of the command line: grams, metres, m/s, degrees
// Celsius, kg/m^3, joules, seconds. An empty temperature, air density,
// deployment speed or limit is not given; an empty Cd is the default's.
struct FlightTexts {
  std::string payloadMass;
  bool includeCanopyMass = true;
  std::string cd = "0.75";
  CdArea cdArea = kDefaultCdArea;
  std::string altitude = "0";
  std::string temperature;
  std::string airDensity;
  std::string dropHeight = "30";
  std::string deploySpeed;
  std::string cx = "1.6";
  std::string lineFactor = "1";
  std::string windSpeed = "0";
  std::string windHeight = "10";
  WindProfile windProfile = WindProfile::kUniform;
  std::string maxLandingEnergy;
  std::string maxDrift;
  std::string minTimeAloft;
  std::string maxTimeAloft;
  // The fabric's weight: empty, the results window's thickness x density;
  // kTypedFabricWeight, fabricWeight (g/m²); else a named fabric's.
  std::string fabric;
  std::string fabricWeight;
  // The suspension line's weight, g/m; empty: not weighed.
  std::string lineWeight;
};

inline constexpr const char* kTypedFabricWeight = "weight";

// The weight per area the texts choose for the fabric, g/m²: nothing for
// the thickness x density. False, with the refusal, for a weight out of its
// range or a name the list lacks.
bool ReadFabricChoice(const FlightTexts& texts, const NumberLocale& locale, FlightRefusal& refusal,
                      UnitSystem shown, std::optional<double>& gPerM2);

// The defaults above, written with the locale's decimal separator.
FlightTexts DefaultFlightTexts(const NumberLocale& locale);

// The kind of value a field holds, for its units; nothing for a plain number.
std::optional<FieldKind> KindOf(FlightField field);

// One field's text (in the units above) as a number within its range;
// nothing, with the refusal filled in, otherwise. The refusal states the
// range in the unit the field shows in `shown`.
std::optional<double> ReadFlightNumber(FlightField field, const std::string& text,
                                       const NumberLocale& locale, FlightRefusal& refusal,
                                       UnitSystem shown = UnitSystem::kMetric);

// A time window as one text, "MIN,MAX" (either may be empty), and back; in
// a locale whose decimal separator is the comma, "MIN;MAX". Nothing for a
// text without exactly one separator.
std::string TimeWindowText(const FlightTexts& texts, const NumberLocale& locale);
bool SplitTimeWindow(const std::string& text, const NumberLocale& locale, FlightTexts& texts);

// All of them, in the order of the struct; the first refused stops it. A
// time window whose shortest time exceeds its longest is refused on the
// longest.
std::optional<FlightInputs> ReadFlightTexts(const FlightTexts& texts, const NumberLocale& locale,
                                            FlightRefusal& refusal,
                                            UnitSystem shown = UnitSystem::kMetric);
