/*
 * Gives number options their units and rewrites a value typed with a unit as a plain number in the
 * option's own unit. One table drives both the lookup and the rewriting. The rewriting has to run
 * before a command reads its numbers, since the later readers expect no suffix.
 */
#include "tools/cli_units.h"

#include <array>
#include <ostream>
#include <string>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "tools/cli_locale.h"

namespace {

// Names are without dashes, and each unit must be one that UnitNamed knows, because
// ReadOptionUnits dereferences its result untested. The size has to grow with the rows.
constexpr std::array<OptionUnit, 29> kOptionUnits = {{
    {"diameter", "cm", true},
    {"height", "cm", true},
    {"overhang", "cm", true},
    {"nominal-diameter", "cm", true},
    {"natural-size", "cm", true},
    {"thickness", "cm", false},
    {"density", "g/cm\u00B3", false},
    {"seam-allowance", "cm", true},
    {"hem-allowance", "cm", true},
    {"vent-diameter", "cm", true},
    {"vent-allowance", "cm", true},
    {"roll-width", "cm", true},
    {"gap", "mm", true},
    {"kerf", "mm", true},
    {"payload-mass", "g", false},
    {"altitude", "m", false},
    {"temperature", "\u00B0C", false},
    {"air-density", "kg/m\u00B3", false},
    {"drop-height", "m", false},
    {"deploy-speed", "m/s", false},
    {"descent-rate", "m/s", false},
    {"descent-time", "s", false},
    {"measured-rate", "m/s", false},
    {"wind", "m/s", false},
    {"wind-height", "m", false},
    {"max-energy", "J", false},
    {"max-drift", "m", false},
    {"fabric-weight", "g/m\u00B2", false},
    {"line-weight", "g/m", false},
}};

}  // namespace

std::span<const OptionUnit> OptionUnits() {
  return kOptionUnits;
}

const Unit* OptionUnitOf(std::string_view name) {
  for (const OptionUnit& option : kOptionUnits) {
    if (name == option.name) {
      return UnitNamed(option.unit);
    }
  }
  return nullptr;
}

bool ReadOptionUnits(OptionValues& values, const NumberLocale& locale, std::ostream& err) {
  for (const OptionUnit& option : kOptionUnits) {
    const auto at = values.find(option.name);
    // Options the command lacks are skipped, and a plain number keeps its text as typed. A second
    // pass therefore changes nothing.
    if (at == values.end() || ReadNumber(at->second, locale)) {
      continue;
    }
    const Unit& unit = *UnitNamed(option.unit);
    const QuantityReading reading = ReadQuantity(at->second, unit, unit, locale, option.fractions);
    switch (reading.outcome) {
      case QuantityReading::Outcome::kValue:
        // Adding 0.0 turns a negative zero into plain zero, so no "-0" is written. The text uses
        // the same locale it will be read in: a gap of "1 cm" becomes "10", in mm.
        at->second = ShortestNumberText(reading.value + 0.0, locale);
        break;
      case QuantityReading::Outcome::kWrongUnit:
        err << "velgora-cli: --" << option.name << " takes " << unit.symbol
            << " without a unit, or one of " << UnitListText(unit.dimension) << "; not "
            << reading.unit << "\n";
        return false;
      case QuantityReading::Outcome::kNotANumber:
        break;  // the option's own check says so, with its range
    }
  }
  return true;
}

bool ReadOptionUnitsIn(OptionValues& values, const std::optional<std::string>& localeName,
                       std::ostream& err) {
  const std::optional<NumberLocale> locale = CliLocale(localeName);
  // An unknown locale passes with the values untouched and no message; CheckDesign is where such a
  // name is refused.
  return !locale || ReadOptionUnits(values, *locale, err);
}
