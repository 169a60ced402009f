/*
 * Turns the texts typed for a flight into checked numbers, or into a refusal that says why one
 * cannot be used. One table gives each field's name, unit and bounds, and both the check and the
 * wording of the message draw on it. A whole set of texts is read field by field up to the first
 * refusal, then checked for limits that contradict each other; the choice of fabric and the
 * fabric's total mass are checked by separate calls. No state is kept between calls, and a refusal
 * is written only on failure, so callers must go by the returned value, not by the refusal's
 * contents.
 */
#include "flight/flight_inputs.h"

#include <array>
#include <cmath>

#include "design/input_checks.h"
#include "design/number_reading.h"
#include "design/number_text.h"
#include "flight/air.h"
#include "reports/fabrics.h"

namespace {

// Indexed by FlightField. The bounds keep every result finite and are far
// beyond any canopy Velgora designs: a milligram to a tonne of payload, the
// speed of sound three times over, a day's descent. A lower bound above zero
// keeps the squares of rates and the drag area away from underflow.
constexpr std::array<FlightRange, kFlightFieldCount> kRanges = {{
    {"the payload mass", "g", 0.001, true, kMaxMassG},
    {"the drag coefficient", "", 0.01, true, 10},
    {"the altitude", "m", kMinAltitudeM, true, kMaxAltitudeM},
    {"the temperature", "\u00B0C", -60, true, 60},
    {"the air density", "kg/m\u00B3", 0.05, true, 2},
    {"the drop height", "m", 0, false, 100000},
    {"the deployment speed", "m/s", 0, true, 1000},
    {"the opening-shock factor Cx", "", 0, false, 10},
    {"the line length factor", "", 0, false, 10},
    {"the descent rate", "m/s", 0.01, true, 1000},
    {"the descent time", "s", 0, false, 86400},
    {"the measured descent rate", "m/s", 0.01, true, 1000},
    {"the wind speed", "m/s", 0, true, 100},
    {"the wind's measuring height", "m", 0, false, 1000},
    {"the landing energy limit", "J", 0, false, 1e9},
    {"the drift limit", "m", 0, false, 1e7},
    {"the shortest time aloft", "s", 0, true, 1e6},
    {"the longest time aloft", "s", 0, false, 1e6},
    {"the fabric's weight", "g/m\u00B2", 0, false, kMaxFabricGPerM2},
    {"the line's weight", "g/m", 0, false, 1000},
}};
// With too few rows the array's tail is zero-filled and the last name is null, which stops the
// build here; too many rows do not compile at all. Rows in the wrong order pass both checks, so a
// new field's row must go at its enumerator's position.
static_assert(kRanges.back().name != nullptr, "one range for every FlightField");

// Changes only an ASCII lower-case first letter, so "the payload mass" can open a sentence; an
// empty text comes back as it is.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  return text;
}

// "more than 0 and at most 1000000 g", "from -500 to 11000 m"; in another
// unit to six significant digits ("from -1640.42 to 36089.2 ft").
std::string RangeText(FlightField field, const NumberLocale& locale, UnitSystem shown) {
  const FlightRange& range = RangeOf(field);
  std::string unit = *range.unit != '\0' ? std::string(" ") + range.unit : "";
  double min = range.min;
  double max = range.max;
  if (const std::optional<FieldKind> kind = KindOf(field)) {
    const UnitPair units = UnitsFor(*kind);
    // Compares addresses, not values: when the shown unit is the metric one itself, the table's
    // bounds are printed unconverted and unrounded. Fields without a kind keep the table's own
    // unit in either system.
    if (&units.In(shown) != units.metric) {
      const auto converted = [&](double v) {
        const double c = Convert(v, *units.metric, units.In(shown));
        // Zero has no logarithm, so it must leave before the scale is worked out.
        if (c == 0) {
          return c;
        }
        // The scale moves six significant digits in front of the decimal point before rounding.
        // For 100000 m, c is about 328083.99 ft, the floored logarithm is 5 and the scale 1,
        // giving 328084; for 11000 m they are 4 and 10, so 360892.39 rounds to 360892 and becomes
        // 36089.2.
        const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::fabs(c))));
        return Round(c * scale, 0) / scale;
      };
      min = converted(min);
      max = converted(max);
      unit = std::string(" ") + units.In(shown).symbol;
    }
  }
  if (range.minIncluded) {
    return "from " + NumberText(min, locale) + " to " + NumberText(max, locale) + unit;
  }
  return "more than " + NumberText(min, locale) + " and at most " + NumberText(max, locale) + unit;
}

}  // namespace

const FlightRange& RangeOf(FlightField field) {
  // No bounds check: the field must be a real enumerator, whose value is its row in the table.
  return kRanges[static_cast<std::size_t>(field)];
}

FlightTexts DefaultFlightTexts(const NumberLocale& locale) {
  // The struct's own literals use a decimal point, so those that hold a number with a default
  // constant are rewritten in the locale; the remaining "0" texts have no separator and read the
  // same everywhere.
  FlightTexts texts;
  texts.cd = NumberText(kDefaultCd, locale);
  texts.dropHeight = NumberText(kDefaultDropHeightM, locale);
  texts.cx = NumberText(kDefaultCx, locale);
  texts.lineFactor = NumberText(kDefaultLineFactor, locale);
  texts.windHeight = NumberText(kDefaultWindHeightM, locale);
  return texts;
}

std::optional<FieldKind> KindOf(FlightField field) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new field. Times and plain factors break out to the empty result.
  switch (field) {
    case FlightField::kPayloadMass:
      return FieldKind::kPayloadMass;
    case FlightField::kAltitude:
    case FlightField::kDropHeight:
    case FlightField::kWindHeight:
    case FlightField::kMaxDrift:
      return FieldKind::kHeight;
    case FlightField::kTemperature:
      return FieldKind::kTemperature;
    case FlightField::kAirDensity:
      return FieldKind::kAirDensity;
    case FlightField::kDeploySpeed:
    case FlightField::kDescentRate:
    case FlightField::kMeasuredRate:
    case FlightField::kWindSpeed:
      return FieldKind::kSpeed;
    case FlightField::kMaxLandingEnergy:
      return FieldKind::kEnergy;
    case FlightField::kFabricWeight:
      return FieldKind::kFabricWeight;
    case FlightField::kLineWeight:
      return FieldKind::kLineWeight;
    case FlightField::kCd:
    case FlightField::kCx:
    case FlightField::kLineFactor:
    case FlightField::kDescentTime:
    case FlightField::kMinTimeAloft:
    case FlightField::kMaxTimeAloft:
      break;
  }
  return std::nullopt;
}

std::optional<double> ReadFlightNumber(FlightField field, const std::string& text,
                                       const NumberLocale& locale, FlightRefusal& refusal,
                                       UnitSystem shown) {
  const FlightRange& range = RangeOf(field);
  const NumberReading reading = ReadNumberOrRange(text, locale);
  // Built before the outcome is known because both refusals below end in the same range.
  const std::string should = " must be " + RangeText(field, locale, shown) + ".";
  if (reading.outcome == NumberReading::Outcome::kNotANumber) {
    refusal = {field, Capitalised(range.name) + " is not a number.  It" + should +
                          SeparatorAdvice(text, locale)};
    return std::nullopt;
  }
  const double v = reading.value;
  // An excluded minimum refuses the bound itself: a drop height of 0 fails, while a wind speed of
  // 0 passes. NaN makes every comparison false, so it is refused as well.
  const bool aboveMin = range.minIncluded ? v >= range.min : v > range.min;
  if (!aboveMin || !(v <= range.max)) {
    refusal = {field, Capitalised(range.name) + should};
    return std::nullopt;
  }
  return v;
}

namespace {

// The window's separator must differ from the decimal one, or "1,5" could be one number or two;
// with a decimal comma a window reads "1,5;20".
char TimeWindowSeparator(const NumberLocale& locale) {
  return locale.decimalSeparator == "," ? ';' : ',';
}

}  // namespace

// Joins the texts unread, so SplitTimeWindow gives back the same pair as long as neither contains
// the separator.
std::string TimeWindowText(const FlightTexts& texts, const NumberLocale& locale) {
  return texts.minTimeAloft + TimeWindowSeparator(locale) + texts.maxTimeAloft;
}

bool SplitTimeWindow(const std::string& text, const NumberLocale& locale, FlightTexts& texts) {
  const char separator = TimeWindowSeparator(locale);
  const std::size_t at = text.find(separator);
  // Both "60" and "60,90,120" are refused, before either text is assigned, so a failed split
  // leaves the old window in place. ",120" is accepted and leaves the shortest time empty, which
  // later reads as no limit.
  if (at == std::string::npos || text.find(separator, at + 1) != std::string::npos) {
    return false;
  }
  texts.minTimeAloft = text.substr(0, at);
  texts.maxTimeAloft = text.substr(at + 1);
  return true;
}

std::optional<FlightInputs> ReadFlightTexts(const FlightTexts& texts, const NumberLocale& locale,
                                            FlightRefusal& refusal, UnitSystem shown) {
  // Whatever is not set below keeps the struct's default, notably the Cd range, which stays the
  // dome's; a caller with another canopy must replace it.
  FlightInputs in;
  in.includeCanopyMass = texts.includeCanopyMass;
  in.cdArea = texts.cdArea;
  in.wind.profile = texts.windProfile;
  const auto read = [&](FlightField field, const std::string& text, double& into) {
    const std::optional<double> value = ReadFlightNumber(field, text, locale, refusal, shown);
    if (value) {
      into = *value;
    }
    return value.has_value();
  };
  const auto readOptional = [&](FlightField field, const std::string& text,
                                std::optional<double>& into) {
    // A text that is empty or all spaces means not given and counts as success, so the chain below
    // goes on. Only the space character counts as blank here; other text goes to the reader.
    if (text.find_first_not_of(' ') == std::string::npos) {
      into.reset();
      return true;
    }
    into = ReadFlightNumber(field, text, locale, refusal, shown);
    return into.has_value();
  };
  // The || chain stops at the first failure, so the refusal describes the earliest bad field and
  // no later one overwrites it. The order of the calls is therefore the order in which errors are
  // reported.
  if (!read(FlightField::kPayloadMass, texts.payloadMass, in.payloadMassG) ||
      !readOptional(FlightField::kCd, texts.cd, in.cd) ||
      !read(FlightField::kAltitude, texts.altitude, in.air.altitudeM) ||
      !readOptional(FlightField::kTemperature, texts.temperature, in.air.temperatureC) ||
      !readOptional(FlightField::kAirDensity, texts.airDensity, in.air.densityKgM3) ||
      !read(FlightField::kDropHeight, texts.dropHeight, in.dropHeightM) ||
      !readOptional(FlightField::kDeploySpeed, texts.deploySpeed, in.deploySpeedMS) ||
      !read(FlightField::kCx, texts.cx, in.cx) ||
      !read(FlightField::kLineFactor, texts.lineFactor, in.lineFactor) ||
      !read(FlightField::kWindSpeed, texts.windSpeed, in.wind.speedMS) ||
      !read(FlightField::kWindHeight, texts.windHeight, in.wind.heightM) ||
      !readOptional(FlightField::kMaxLandingEnergy, texts.maxLandingEnergy,
                    in.limits.maxLandingEnergyJ) ||
      !readOptional(FlightField::kMaxDrift, texts.maxDrift, in.limits.maxDriftM) ||
      !readOptional(FlightField::kMinTimeAloft, texts.minTimeAloft, in.limits.minTimeAloftS) ||
      !readOptional(FlightField::kMaxTimeAloft, texts.maxTimeAloft, in.limits.maxTimeAloftS) ||
      !readOptional(FlightField::kLineWeight, texts.lineWeight, in.lineWeightGPerM)) {
    return std::nullopt;
  }
  // Runs only when both limits are given. Equal times pass: 60 and 60 is a window of a single
  // instant, while 90 and 60 is refused.
  if (in.limits.minTimeAloftS && in.limits.maxTimeAloftS &&
      *in.limits.minTimeAloftS > *in.limits.maxTimeAloftS) {
    refusal = {FlightField::kMaxTimeAloft,
               "The longest time aloft must be at least the shortest, " +
                   NumberText(*in.limits.minTimeAloftS, locale) + " s."};
    return std::nullopt;
  }
  return in;
}

std::optional<std::string> FabricMassRefusal(double fabricMassG, const NumberLocale& locale) {
  // Written as the accepting test so that NaN and infinity fall through to the refusal; exactly
  // 1000000 g is still accepted.
  if (fabricMassG <= kMaxMassG) {
    return std::nullopt;
  }
  return "The canopy's fabric, from the thickness and density, must weigh at most " +
         NumberText(kMaxMassG, locale) + " g.";
}

bool ReadFabricChoice(const FlightTexts& texts, const NumberLocale& locale, FlightRefusal& refusal,
                      UnitSystem shown, std::optional<double>& gPerM2) {
  // Cleared first so that no earlier weight survives. An empty result with true means thickness
  // times density applies; with false it means a refusal, so the return value has to be checked.
  gPerM2.reset();
  if (texts.fabric.empty()) {
    return true;
  }
  // Tested ahead of the names, so this keyword always means the typed weight, even if a listed
  // fabric had the same name.
  if (texts.fabric == kTypedFabricWeight) {
    gPerM2 =
        ReadFlightNumber(FlightField::kFabricWeight, texts.fabricWeight, locale, refusal, shown);
    return gPerM2.has_value();
  }
  // A listed fabric's weight is taken as it stands, without the range check a typed one goes
  // through.
  if (const NamedFabric* named = FabricNamed(texts.fabric)) {
    gPerM2 = named->gPerM2;
    return true;
  }
  refusal = {FlightField::kFabricWeight,
             "The fabric must be one of " + FabricNamesText() + ", or a weight per area."};
  return false;
}
