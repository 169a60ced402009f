/*
 * Reads typed numbers in two steps: the text is checked against a small grammar and rewritten with
 * a point as separator, then std::from_chars converts the rewritten copy. ReadNumberOrRange does
 * the work and tells a number, a number too large and plain text apart; the other two functions
 * only interpret its outcome. No C locale takes part, so the result depends on the text and the
 * given separator alone.
 */
#include "design/number_reading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

NumberReading ReadNumberOrRange(std::string_view text, const NumberLocale& locale) {
  constexpr NumberReading kNotANumber{NumberReading::Outcome::kNotANumber, 0};
  while (!text.empty() && IsSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsSpace(text.back())) {
    text.remove_suffix(1);
  }
  const std::string_view separator = locale.decimalSeparator;

  // Rewrite into the one form std::from_chars reads, checking the grammar on
  // the way, and note where the first significant digit stands so that an
  // out-of-range result can be told apart as overflow or underflow.
  std::string plain;
  plain.reserve(text.size());
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    // A plus is dropped, since std::from_chars takes only a minus before the number.
    if (negative) {
      plain.push_back('-');
    }
    ++pos;
  }
  int mantissaDigits = 0;
  long leadingExponent = 0;  // decimal exponent of the first significant digit, before "e"
  bool seenSignificant = false;
  bool seenSeparator = false;
  long digitsBeforeSeparator = 0;
  long zerosAfterSeparator = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (IsDigit(c)) {
      plain.push_back(c);
      ++mantissaDigits;
      if (c != '0' && !seenSignificant) {
        seenSignificant = true;
        // In "0.0025" two zeros follow the separator before the 2, giving -(2 + 1) = -3, the
        // exponent of 2.5e-3. Digits before the separator are settled after the loop, when their
        // count is known.
        leadingExponent = seenSeparator ? -(zerosAfterSeparator + 1) : 0;
      }
      if (!seenSeparator && seenSignificant) {
        ++digitsBeforeSeparator;
      }
      if (seenSeparator && !seenSignificant) {
        ++zerosAfterSeparator;
      }
      ++pos;
    } else if (!seenSeparator && !separator.empty() &&
               text.substr(pos, separator.size()) == separator) {
      plain.push_back('.');
      seenSeparator = true;
      pos += separator.size();
    } else {
      // A second separator also ends the loop, and the leftover text is refused further down, so
      // "1.2.3" is no number.
      break;
    }
  }
  if (mantissaDigits == 0) {
    return kNotANumber;
  }
  if (seenSignificant && digitsBeforeSeparator > 0) {
    // For "250" three digits stand before the separator, so the exponent is 2; leading zeros were
    // not counted.
    leadingExponent = digitsBeforeSeparator - 1;
  }
  long exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    plain.push_back('e');
    ++pos;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      exponentNegative = text[pos] == '-';
      plain.push_back(text[pos]);
      ++pos;
    }
    int exponentDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
      plain.push_back(text[pos]);
      // Growth stops at six digits so that a very long exponent cannot overflow the long; the
      // digits themselves still go to std::from_chars in full.
      if (exponent < 100000) {
        exponent = exponent * 10 + (text[pos] - '0');
      }
      ++exponentDigits;
      ++pos;
    }
    if (exponentDigits == 0) {
      return kNotANumber;
    }
    if (exponentNegative) {
      exponent = -exponent;
    }
  }
  if (pos != text.size()) {
    return kNotANumber;
  }

  double value = 0;
  const char* first = plain.data();
  const char* last = plain.data() + plain.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    // std::from_chars leaves value alone here and does not say which end was passed, so the sign
    // of the exponent decides: "1e-400" gives 0 - 400 and reads as zero, "1e309" gives 309 and is
    // beyond range.
    if (seenSignificant && leadingExponent + exponent < 0) {
      return {NumberReading::Outcome::kNumber, negative ? -0.0 : 0.0};
    }
    return {NumberReading::Outcome::kBeyondRange, negative
                                                      ? -std::numeric_limits<double>::infinity()
                                                      : std::numeric_limits<double>::infinity()};
  }
  if (ec != std::errc() || end != last || !std::isfinite(value)) {
    return kNotANumber;
  }
  return {NumberReading::Outcome::kNumber, value};
}

std::optional<double> ReadNumber(std::string_view text, const NumberLocale& locale) {
  const NumberReading reading = ReadNumberOrRange(text, locale);
  if (reading.outcome != NumberReading::Outcome::kNumber) {
    return std::nullopt;
  }
  return reading.value;
}

bool ReadsWithOtherSeparator(std::string_view text, const NumberLocale& locale) {
  if (ReadNumberOrRange(text, locale).outcome != NumberReading::Outcome::kNotANumber) {
    return false;
  }
  for (const char* other : {".", ","}) {
    if (other != locale.decimalSeparator && ReadNumberOrRange(text, NumberLocale{other}).outcome !=
                                                NumberReading::Outcome::kNotANumber) {
      return true;
    }
  }
  return false;
}
