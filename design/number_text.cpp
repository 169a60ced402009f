#include "design/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "design/rounding.h"

double Round(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return RoundHalfEven(v * scale) / scale;
}

std::string NumberText(double v, const NumberLocale& locale) {
  if (std::isnan(v)) {
    return "NaN";
  }
  if (std::isinf(v)) {
    return v < 0 ? "-Infinity" : "Infinity";
  }
  if (v == 0) {
    return "0";
  }
  // Scientific notation with 14 decimals rounds the exact binary value to 15
  // significant digits, so its exponent is already the one after rounding
  // (999999999999999.9 gives 1E+15). to_chars ignores the C locale, which a
  // windowed program may have set from the environment.
  char buffer[32];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                                     std::chars_format::scientific, 14);
  char digits[15];
  digits[0] = buffer[0];
  for (int i = 1; i < 15; ++i) {
    digits[i] = buffer[i + 1];  // past the point
  }
  int count = 15;
  while (count > 1 && digits[count - 1] == '0') {
    --count;
  }
  // The exponent follows "d.dddddddddddddde" as a sign and at least two digits.
  int magnitude = 0;
  std::from_chars(buffer + 18, written.ptr, magnitude);
  const int exponent = buffer[17] == '-' ? -magnitude : magnitude;

  std::string text;
  text.reserve(24);
  if (v < 0) {
    text += '-';
  }
  if (exponent >= -4 && exponent <= 14) {
    if (exponent < 0) {
      text += '0';
      text += locale.decimalSeparator;
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text.append(digits, static_cast<std::size_t>(count));
      return text;
    }
    const int whole = exponent + 1;
    if (count <= whole) {
      text.append(digits, static_cast<std::size_t>(count));
      text.append(static_cast<std::size_t>(whole - count), '0');
      return text;
    }
    text.append(digits, static_cast<std::size_t>(whole));
    text += locale.decimalSeparator;
    text.append(digits + whole, static_cast<std::size_t>(count - whole));
    return text;
  }
  text += digits[0];
  if (count > 1) {
    text += locale.decimalSeparator;
    text.append(digits + 1, static_cast<std::size_t>(count - 1));
  }
  text += 'E';
  text.append(buffer + 17, written.ptr);
  return text;
}

std::string ExactNumberText(double v) {
  // to_chars, not printf: no C locale changes the separator, and no C library
  // writes three exponent digits.
  char buffer[40];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 17);
  return std::string(buffer, written.ptr);
}

std::string FixedText(double v, int decimals, const NumberLocale& locale) {
  // to_chars, not printf: no C locale changes the separator it writes.
  char buffer[400];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string text(buffer, written.ptr);
  // A small negative number rounded to zero is zero, not "-0.00".
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, locale.decimalSeparator);
  }
  return text;
}

std::string ShortestNumberText(double v, const NumberLocale& locale) {
  char buffer[40];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, written.ptr);
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, locale.decimalSeparator);
  }
  return text;
}
