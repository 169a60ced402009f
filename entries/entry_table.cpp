/*
 * A constant table ties the entries of a design to the names they go by outside the structs: group
 * and member, option, setting and unit. Small templates turn a path of member pointers, fixed at
 * compile time, into the getter and setter that a row carries, so code that finds a row by name
 * can read or write the value as text without knowing which struct holds it. Enums and flags pass
 * through names on the way. The lookup and the comparisons below the table walk its rows in order
 * and keep no state of their own. An entry without a row is therefore invisible to them: two
 * designs that differ only there count as equal.
 */
#include "entries/entry_table.h"

#include <array>

#include "canopy/canopy_family.h"
#include "design/number_reading.h"
#include "flight/sizing.h"
#include "pattern/pattern_units.h"

namespace {

// The member at the end of a path of members: (e.*a).*b...
template <auto... path, class Texts>
constexpr auto& At(Texts& e) {
  // A left fold, so each step's result is the object that the next member pointer applies to:
  // &E::flight, then &FlightEntries::texts, then &F::cd ends at e.flight.texts.cd. The reference
  // keeps the constness of e, which lets one template serve both the getters, on const entries,
  // and the setters.
  return (e.*....*path);
}

// A member of EntryTexts by its path of members: (e.*a).*b...
template <auto... path>
constexpr EntryPlace TextAt() {
  // The path is a template argument, so the lambdas need no captures and the pair can be a
  // constant in the table. The getter returns a copy; the setter stores the text as it comes,
  // without checking that it reads as a number.
  return {[](const EntryTexts& e) -> std::string { return At<path...>(e); },
          [](EntryTexts& e, const std::string& text) { At<path...>(e) = text; }};
}

// An enum member by its names.
template <const auto& names, auto... path>
constexpr EntryPlace ChoiceAt() {
  // The entry holds the enum value itself, so the text exists only while passing through here.
  return {[](const EntryTexts& e) -> std::string { return names.Name(At<path...>(e)); },
          [](EntryTexts& e, const std::string& name) {
            // A name that is not in the list leaves the member at the value it had, and the caller
            // is not told.
            if (const auto choice = names.Named(name)) {
              At<path...>(e) = *choice;
            }
          }};
}

// An optional enum member: "" for none.
template <const auto& names, auto... path>
constexpr EntryPlace OptionalChoiceAt() {
  // Differs from ChoiceAt on an unknown name: the setter assigns whatever Named finds, so a name
  // that is not in the list clears an earlier choice instead of keeping it.
  return {[](const EntryTexts& e) -> std::string {
            const auto& choice = At<path...>(e);
            // The optional is tested before it is dereferenced; no choice has no name to look up.
            return choice ? names.Name(*choice) : "";
          },
          [](EntryTexts& e, const std::string& name) { At<path...>(e) = names.Named(name); }};
}

// A bool as "true" or "false". The setter takes the exact text "true" as set and any other, such
// as "True" or "1", as not set.
template <auto... path>
constexpr EntryPlace FlagAt() {
  return {[](const EntryTexts& e) -> std::string { return At<path...>(e) ? "true" : "false"; },
          [](EntryTexts& e, const std::string& text) { At<path...>(e) = text == "true"; }};
}

// Tells which of two rows the one target text belongs to: descent_rate and descent_time share
// FlightEntries::target and the setting descent/target. Any sizeFor text other than the descent
// time's name counts as the rate, an unknown one too.
bool SizesForRate(const EntryTexts& e) {
  return e.flight.sizeFor != kSizeForNames.Name(SizingTarget::Kind::kDescentTime);
}
// Defined as the negation, so for any sizeFor text exactly one of the two rows applies, never both
// and never neither.
bool SizesForTime(const EntryTexts& e) {
  return !SizesForRate(e);
}

// Short names for the rows. Lookups compare a group by its text, so these and the constants they
// come from are interchangeable.
constexpr const char* kDesign = kDesignGroup;
constexpr const char* kMaterial = kMaterialGroup;
constexpr const char* kPattern = kPatternGroup;
constexpr const char* kFlight = kFlightGroup;
constexpr const char* kFabric = kFabricGroup;
constexpr const char* kCanopy = kCanopyGroup;

using K = EntryKind;
using E = EntryTexts;
using F = FlightTexts;
using FF = FlightField;

// The helpers from here to Canopy supply the fixed start of a path, so that a row names just the
// last member.
template <auto member>
constexpr EntryPlace Design() {
  return TextAt<&E::design, member>();
}
template <auto member>
constexpr EntryPlace Pattern() {
  return TextAt<&E::pattern, member>();
}
// Reaches the members of FlightEntries::texts only. Units, sizeFor, target and measuredRate lie
// beside texts in FlightEntries, so their rows spell out the whole path with TextAt.
template <auto member>
constexpr EntryPlace Flight() {
  return TextAt<&E::flight, &FlightEntries::texts, member>();
}
// As with Flight, the path goes through texts; grain lies beside it and its row gives its own
// path.
template <auto member>
constexpr EntryPlace Fabric() {
  return TextAt<&E::fabric, &FabricEntries::texts, member>();
}
template <auto member>
constexpr EntryPlace Canopy() {
  return TextAt<&E::canopy, member>();
}

// clang-format off
constexpr EntryRow kRows[] = {
    // group, member, option, setting, kind, unit, where
    {kDesign, "diameter", "diameter", nullptr, K::kNumber, "cm", Design<&InputTexts::diameter>()},
    {kDesign, "height", "height", nullptr, K::kNumber, "cm", Design<&InputTexts::height>()},
    {kDesign, "overhang", "overhang", nullptr, K::kNumber, "cm", Design<&InputTexts::overhang>()},
    {kDesign, "panels", "panels", nullptr, K::kNumber, "", Design<&InputTexts::panels>()},
    {kDesign, "points", "points", nullptr, K::kNumber, "", Design<&InputTexts::points>()},
    {kDesign, "precision", "precision", nullptr, K::kNumber, "", Design<&InputTexts::precision>()},
    {kDesign, "algorithm", "algorithm", nullptr, K::kChoice, "",
     ChoiceAt<kAlgorithmNames, &E::algorithm>(), kAlgorithmNames.All()},

    {kMaterial, "thickness", "thickness", nullptr, K::kNumber, "cm", TextAt<&E::thickness>()},
    {kMaterial, "density", "density", nullptr, K::kNumber, "g/cm\u00B3", TextAt<&E::density>()},

    {kPattern, "seam_allowance", "seam-allowance", "pattern/seamAllowance", K::kNumber, "cm",
     Pattern<&PatternTexts::seamAllowance>()},
    {kPattern, "hem_allowance", "hem-allowance", "pattern/hemAllowance", K::kNumber, "cm",
     Pattern<&PatternTexts::hemAllowance>()},
    {kPattern, "vent_diameter", "vent-diameter", "pattern/ventDiameter", K::kNumber, "cm",
     Pattern<&PatternTexts::ventDiameter>()},
    {kPattern, "vent_allowance", "vent-allowance", "pattern/ventAllowance", K::kNumber, "cm",
     Pattern<&PatternTexts::ventAllowance>()},
    {kPattern, "paper", "paper", "pattern/paper", K::kOptionalChoice, "",
     OptionalChoiceAt<kPaperNames, &E::paper>(), kPaperNames.All()},
    {kPattern, "units", "units", "pattern/units", K::kChoice, "", TextAt<&E::units>(),
     kPatternUnitsNames.All()},

    {kFlight, "payload_mass", "payload-mass", "descent/payloadMass", K::kOptionalNumber, "g",
     Flight<&F::payloadMass>(), {}, FF::kPayloadMass},
    // Empty: the default Cd, on the area that cd_area names.
    {kFlight, "cd", "cd", "descent/cd", K::kOptionalNumber, "", Flight<&F::cd>(), {}, FF::kCd},
    {kFlight, "altitude", "altitude", "descent/altitude", K::kNumber, "m",
     Flight<&F::altitude>(), {}, FF::kAltitude},
    {kFlight, "temperature", "temperature", "descent/temperature", K::kOptionalNumber,
     "\u00B0C", Flight<&F::temperature>(), {}, FF::kTemperature},
    {kFlight, "air_density", "air-density", "descent/airDensity", K::kOptionalNumber,
     "kg/m\u00B3", Flight<&F::airDensity>(), {}, FF::kAirDensity},
    {kFlight, "drop_height", "drop-height", "descent/dropHeight", K::kNumber, "m",
     Flight<&F::dropHeight>(), {}, FF::kDropHeight},
    {kFlight, "deploy_speed", "deploy-speed", "descent/deploySpeed", K::kOptionalNumber, "m/s",
     Flight<&F::deploySpeed>(), {}, FF::kDeploySpeed},
    {kFlight, "cx", "cx", "descent/cx", K::kNumber, "", Flight<&F::cx>(), {}, FF::kCx},
    {kFlight, "line_factor", "line-factor", "descent/lineFactor", K::kNumber, "",
     Flight<&F::lineFactor>(), {}, FF::kLineFactor},
    {kFlight, "wind_speed", "wind", "descent/windSpeed", K::kNumber, "m/s",
     Flight<&F::windSpeed>(), {}, FF::kWindSpeed, true},
    {kFlight, "wind_height", "wind-height", "descent/windHeight", K::kNumber, "m",
     Flight<&F::windHeight>(), {}, FF::kWindHeight, true},
    {kFlight, "max_energy", "max-energy", "descent/maxEnergy", K::kOptionalNumber, "J",
     Flight<&F::maxLandingEnergy>(), {}, FF::kMaxLandingEnergy, true},
    {kFlight, "max_drift", "max-drift", "descent/maxDrift", K::kOptionalNumber, "m",
     Flight<&F::maxDrift>(), {}, FF::kMaxDrift, true},
    // velgora-cli takes the two as one --time-window.
    {kFlight, "min_time_aloft", nullptr, "descent/minTimeAloft", K::kOptionalNumber, "s",
     Flight<&F::minTimeAloft>(), {}, FF::kMinTimeAloft, true},
    {kFlight, "max_time_aloft", nullptr, "descent/maxTimeAloft", K::kOptionalNumber, "s",
     Flight<&F::maxTimeAloft>(), {}, FF::kMaxTimeAloft, true},
    // Used where "fabric" is "weight".
    {kFlight, "fabric_weight", "fabric-weight", "descent/fabricWeight", K::kOptionalNumber,
     "g/m\u00B2", Flight<&F::fabricWeight>(), {}, FF::kFabricWeight, true},
    // Empty: the lines are not weighed.
    {kFlight, "line_weight", "line-weight", "descent/lineWeight", K::kOptionalNumber, "g/m",
     Flight<&F::lineWeight>(), {}, FF::kLineWeight, true},
    // velgora-cli's --no-canopy-mass leaves it out.
    {kFlight, "canopy_mass", nullptr, "descent/countCanopyMass", K::kFlag, "",
     FlagAt<&E::flight, &FlightEntries::texts, &F::includeCanopyMass>()},
    {kFlight, "cd_area", "cd-area", "descent/cdArea", K::kChoice, "",
     ChoiceAt<kCdAreaNames, &E::flight, &FlightEntries::texts, &F::cdArea>(),
     kCdAreaNames.All()},
    {kFlight, "wind_profile", "wind-profile", "descent/windProfile", K::kChoice, "",
     ChoiceAt<kWindProfileNames, &E::flight, &FlightEntries::texts, &F::windProfile>(),
     kWindProfileNames.All(), std::nullopt, true},
    {kFlight, "units", "units", "descent/units", K::kChoice, "",
     TextAt<&E::flight, &FlightEntries::units>(), kUnitSystemNames.All()},
    // velgora-cli: --descent-rate or --descent-time.
    {kFlight, "size_for", nullptr, "descent/sizeFor", K::kChoice, "",
     TextAt<&E::flight, &FlightEntries::sizeFor>(), kSizeForNames.All()},
    {kFlight, "fabric", "fabric", "descent/fabric", K::kFabric, "", Flight<&F::fabric>()},
    {kFlight, "descent_rate", "descent-rate", "descent/target", K::kOptionalNumber, "m/s",
     TextAt<&E::flight, &FlightEntries::target>(), {}, FF::kDescentRate, false, SizesForRate},
    {kFlight, "descent_time", "descent-time", "descent/target", K::kOptionalNumber, "s",
     TextAt<&E::flight, &FlightEntries::target>(), {}, FF::kDescentTime, false, SizesForTime},
    {kFlight, "measured_rate", "measured-rate", "descent/measuredRate", K::kOptionalNumber,
     "m/s", TextAt<&E::flight, &FlightEntries::measuredRate>(), {}, FF::kMeasuredRate},

    {kFabric, "roll_width", "roll-width", "pattern/rollWidthCm", K::kNumber, "cm",
     Fabric<&FabricTexts::rollWidth>()},
    {kFabric, "gap", "gap", "pattern/gapMm", K::kNumber, "mm", Fabric<&FabricTexts::gap>()},
    // Empty: the design's panels.
    {kFabric, "pieces", "pieces", nullptr, K::kOptionalNumber, "", Fabric<&FabricTexts::pieces>()},
    {kFabric, "grain", "grain", "pattern/grain", K::kChoice, "",
     ChoiceAt<kGrainNames, &E::fabric, &FabricEntries::grain>(), kGrainNames.All()},

    {kCanopy, "family", "family", "canopy/family", K::kWord, "", Canopy<&CanopyTexts::family>()},
    // velgora-cli: --nominal-diameter or --natural-size.
    {kCanopy, "size_by", nullptr, "canopy/size-by", K::kWord, "", Canopy<&CanopyTexts::sizeBy>()},
    {kCanopy, "size", nullptr, "canopy/size", K::kNumber, "cm", Canopy<&CanopyTexts::size>()},
    {kCanopy, "gores", "gores", "canopy/gores", K::kNumber, "", Canopy<&CanopyTexts::gores>()},
    {kCanopy, "sides", "sides", "canopy/sides", K::kNumber, "", Canopy<&CanopyTexts::sides>()},
    {kCanopy, "across", "across", "canopy/across", K::kWord, "", Canopy<&CanopyTexts::across>()},
    {kCanopy, "cone_angle", "cone-angle", "canopy/cone-angle", K::kNumber, "\u00B0",
     Canopy<&CanopyTexts::coneAngle>()},
    {kCanopy, "arm_ratio", "arm-ratio", "canopy/arm-ratio", K::kNumber, "",
     Canopy<&CanopyTexts::armRatio>()},
    {kCanopy, "cut", "cut", "canopy/cut", K::kWord, "", Canopy<&CanopyTexts::cut>()},
    {kCanopy, "vent_diameter", "vent-diameter", "canopy/vent-diameter", K::kNumber, "cm",
     Canopy<&CanopyTexts::ventDiameter>()},
};
// clang-format on

bool TextsDiffer(const std::string& a, const std::string& b, const NumberLocale& locale) {
  // Both texts are read in the same locale, so a and b must both be written for it.
  const std::optional<double> x = ReadNumber(a, locale);
  const std::optional<double> y = ReadNumber(b, locale);
  // By value when both read as numbers: with a decimal point, "5" and "5.0" do not differ. The
  // comparison is exact, without a tolerance.
  if (x && y) {
    return *x != *y;
  }
  // At least one text is not a number, so the spelling decides; the same unreadable text on both
  // sides is no difference.
  return a != b;
}

}  // namespace

// The table has static storage, so the span, and the row pointers that EntryRowOf returns, stay
// valid for the whole run.
std::span<const EntryRow> EntryRows() {
  return kRows;
}

// The group is needed because a key is unique only within it: "units" is in both pattern and
// flight, "vent_diameter" in both pattern and canopy. The key is the file's member name, not the
// option, so the wind's speed is found as "wind_speed" and not as "wind". Callers must handle
// nullptr for an unknown pair.
const EntryRow* EntryRowOf(std::string_view group, std::string_view key) {
  for (const EntryRow& row : kRows) {
    if (group == row.group && key == row.key) {
      return &row;
    }
  }
  return nullptr;
}

bool EntryDiffers(const EntryRow& row, const EntryTexts& a, const EntryTexts& b,
                  const NumberLocale& locale) {
  // Going through the row's getter makes enums and flags comparable as their names, whatever type
  // the struct holds.
  const std::string x = row.place.get(a);
  const std::string y = row.place.get(b);
  return IsNumber(row.kind) ? TextsDiffer(x, y, locale) : x != y;
}

// Stops at the first differing row. A changed target text is seen through either of its two rows;
// a switch from rate to time with the same text is caught by the size_for row.
bool EntriesDiffer(const EntryTexts& a, const EntryTexts& b, const NumberLocale& locale) {
  // Looking at a alone is enough: if just one of the two is a dome, the family row, which is never
  // skipped, already differs.
  const bool dome = a.canopy.family == FamilyName(CanopyFamily::Dome);
  for (const EntryRow& row : kRows) {
    // The canopy group's entries other than the family do not count for a dome, so two domes with
    // different gores texts are equal here. The string_view makes these comparisons of text; two
    // plain char pointers would compare addresses.
    const bool canopyParameter =
        row.group == std::string_view(kCanopyGroup) && row.key != std::string_view("family");
    if (!(dome && canopyParameter) && EntryDiffers(row, a, b, locale)) {
      return true;
    }
  }
  return false;
}
