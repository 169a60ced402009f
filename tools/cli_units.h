// The unit every numeric option of velgora-cli is read in, and the units it
// also takes as a suffix: "--drop-height 100ft", "--roll-width 60in",
// "--seam-allowance 3/8in". Without a suffix an option means what its usage
// line says (centimetres, grams, metres, m/s, °C); --units never changes
// that, only what is printed.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "design/number_locale.h"
#include "design/units.h"
#include "tools/cli_options.h"

struct OptionUnit {
  const char* name;  // without its dashes
  const char* unit;  // the symbol of its own unit
  bool fractions;    // "1 1/4" reads, as for the lengths cut from a pattern
};

// Every numeric option with a unit; counts and plain factors have none.
std::span<const OptionUnit> OptionUnits();

// The option's own unit, or nothing.
const Unit* OptionUnitOf(std::string_view name);

// Each value of the table's options that carries a unit suffix (or is a
// fraction) is rewritten as the number it means in the option's own unit,
// in the locale; a plain number is left as typed. False, with one line on
// err naming the option and the units it takes, for a suffix of another
// kind ("--roll-width 5oz").
bool ReadOptionUnits(OptionValues& values, const NumberLocale& locale, std::ostream& err);

// ReadOptionUnits in the locale that --locale names (the user's without it),
// before any option's text is taken. True without a change for a locale the
// system does not know: the command's own check names it.
bool ReadOptionUnitsIn(OptionValues& values, const std::optional<std::string>& localeName,
                       std::ostream& err);
