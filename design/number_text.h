#pragma once

#include <string>

#include "design/number_locale.h"

// v rounded to the given number of decimal places: v * 10^decimals goes to
// the nearest whole number, a tie to the even one, and is divided back. The
// tie is decided on the double product, so Round(0.125, 2) is 0.12.
double Round(double v, int decimals);

// The general number text of v: 15 significant digits, trailing zeros and a
// bare separator dropped; plain for decimal exponents -4 to 14, otherwise one
// digit, the fraction and "E+NN" or "E-NN". Zero, negative zero included, is
// "0". Written with the locale's decimal separator.
std::string NumberText(double v, const NumberLocale& locale = {});

// Every bit of v: 17 significant digits with the point, in any C locale
// ("0.10000000000000001"), for a reader that must get this very double back.
std::string ExactNumberText(double v);

// v with exactly this many decimals, the locale's separator, and no "-0.00".
std::string FixedText(double v, int decimals, const NumberLocale& locale = {});

// The shortest text that reads back as exactly v, with the locale's decimal
// separator: "100", "0,1", "0.30000000000000004", "1e-05".
std::string ShortestNumberText(double v, const NumberLocale& locale);
