/*
 * Turns accepted input texts into the five numbers of a generation, all or nothing: a text that
 * does not read, or a count outside 16 bits, yields no numbers at all.
 */
#include "design/inputs.h"

#include <cmath>
#include <limits>

#include "design/number_reading.h"

namespace {

std::optional<int16_t> RoundedDown(const std::string& text, const NumberLocale& locale) {
  const std::optional<double> number = ReadNumber(text, locale);
  if (!number) {
    return std::nullopt;
  }
  const double floor = std::floor(*number);
  // The range is tested on the floored double because casting a value outside int16_t is
  // undefined: 32767.9 floors to 32767 and passes, 32768 gives nothing.
  if (floor < std::numeric_limits<int16_t>::min() || floor > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(floor);
}

}  // namespace

std::optional<DesignNumbers> ReadDesignNumbers(const InputTexts& texts,
                                               const NumberLocale& locale) {
  const std::optional<double> diameter = ReadNumber(texts.diameter, locale);
  const std::optional<double> height = ReadNumber(texts.height, locale);
  const std::optional<double> overhang = ReadNumber(texts.overhang, locale);
  const std::optional<int16_t> panels = RoundedDown(texts.panels, locale);
  const std::optional<int16_t> points = RoundedDown(texts.points, locale);
  if (!diameter || !height || !overhang || !panels || !points) {
    return std::nullopt;
  }
  return DesignNumbers{*diameter, *height, *overhang, *panels, *points};
}
