#pragma once

#include <optional>
#include <string_view>

#include "design/number_locale.h"

// Reads a decimal number as the user typed it: optional spaces around it, an
// optional sign, digits with the locale's decimal separator, an optional
// exponent ("1.5e3"). Group separators are not accepted. Anything that is not
// a finite double is refused: an empty text, letters, trailing characters,
// "inf", "nan", a magnitude beyond the range of a double. A magnitude too
// small for a double reads as zero, with its sign.
std::optional<double> ReadNumber(std::string_view text, const NumberLocale& locale = {});
