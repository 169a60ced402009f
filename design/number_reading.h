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

// What ReadNumber refuses, told apart: a number beyond the range of a double
// ("1e309", 400 digits) from a text that is no number at all.
struct NumberReading {
  enum class Outcome { kNumber, kBeyondRange, kNotANumber };
  Outcome outcome;
  // The number; for kBeyondRange an infinity of the number's sign, which a
  // range test refuses as it would a large number; 0 for kNotANumber.
  double value;
};
// For the checks that put a field's range to the user. Nothing is computed
// from a kBeyondRange value: it only fails the range tests.
NumberReading ReadNumberOrRange(std::string_view text, const NumberLocale& locale = {});

// True when the text, not a number in the locale, would read as one with
// "." or "," (whichever is not the locale's) as its decimal separator.
bool ReadsWithOtherSeparator(std::string_view text, const NumberLocale& locale);
