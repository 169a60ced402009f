#include "design/input_checks.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "design/constants.h"
#include "design/number_reading.h"
#include "design/number_text.h"
#include "design/step_limits.h"

namespace {

const std::string kCannot = "The parachute cannot be generated because ";
// The counts become 16-bit members of the design record.
constexpr double kMaxCount = 32767;

// A number beyond the range of a double comes back as an infinity of its
// sign, so that each range test refuses it as the largest of numbers.
std::optional<double> ReadField(const std::string& text, const char* what,
                                const NumberLocale& locale, const ShowMessage& show) {
  const NumberReading reading = ReadNumberOrRange(text, locale);
  if (reading.outcome == NumberReading::Outcome::kNotANumber) {
    show(kCannot + what + " is not a number." + SeparatorAdvice(text, locale));
    return std::nullopt;
  }
  return reading.value;
}

bool CheckLength(const std::string& text, const char* what, const NumberLocale& locale,
                 const ShowMessage& show) {
  const std::optional<double> value = ReadField(text, what, locale, show);
  if (!value) {
    return false;
  }
  if (!(*value > 0)) {
    show(kCannot + what + " must be greater than zero.");
    return false;
  }
  if (*value < kMinLength) {
    show(kCannot + what + " must be at least " + NumberText(kMinLength, locale) + " cm.");
    return false;
  }
  if (*value > kMaxLength) {
    show(kCannot + what + " must be at most " + NumberText(kMaxLength, locale) + " cm.");
    return false;
  }
  return true;
}

// Counts are compared after rounding down, as the generation will store them.
bool CheckCount(const std::string& text, const char* what, const std::string& tooFew,
                const std::string& tooMany, const NumberLocale& locale, const ShowMessage& show) {
  const std::optional<double> value = ReadField(text, what, locale, show);
  if (!value) {
    return false;
  }
  const double count = std::floor(*value);
  if (count < 3) {
    show(tooFew);
    return false;
  }
  if (count > kMaxCount) {
    show(tooMany);
    return false;
  }
  return true;
}

}  // namespace

std::string SeparatorAdvice(const std::string& text, const NumberLocale& locale) {
  if (!ReadsWithOtherSeparator(text, locale)) {
    return "";
  }
  return "  Use \"" + locale.decimalSeparator + "\" as the decimal separator.";
}

bool CheckDiameter(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show) {
  return CheckLength(texts.diameter, "the diameter", locale, show);
}

bool CheckHeight(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show) {
  return CheckLength(texts.height, "the height", locale, show);
}

bool CheckPanels(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show) {
  return CheckCount(texts.panels, "the number of panels",
                    kCannot + "there must be at least three panels.",
                    kCannot + "there can be at most 32767 panels.", locale, show);
}

bool CheckOverhang(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show) {
  // The panel width comes from the diameter and panel texts: when they are
  // bad, their own message is the one to show.
  if (!CheckDiameter(texts, locale, show) || !CheckPanels(texts, locale, show)) {
    return false;
  }
  const std::optional<double> overhang = ReadField(texts.overhang, "the overhang", locale, show);
  if (!overhang) {
    return false;
  }
  // The panel count as typed, not rounded down: a fractional count gives a
  // narrower width here than the design will have.
  const double width =
      (*ReadNumber(texts.diameter, locale) * kPi) / *ReadNumber(texts.panels, locale);
  const double o = *overhang;
  const double limit = Round(width / 2, 2);
  // Below the limit as the message would write it, no overhang of the
  // smallest length fits: "less than 0.1 cm" beside "at least 0.1 cm".
  if (o > 0 && limit <= kMinOverhang) {
    show(kCannot + "the panels are too narrow for an overhang.  Use an overhang of 0 or less.");
    return false;
  }
  if (!(2 * o < width)) {
    show(kCannot + "the overhang is too long.  The overhang must be less than " +
         NumberText(limit, locale) + " cm.");
    return false;
  }
  if (o > 0 && o < kMinOverhang) {
    show(kCannot + "the overhang is too short.  An overhang above zero must be at least " +
         NumberText(kMinOverhang, locale) + " cm.");
    return false;
  }
  if (o < -kMaxLength) {
    show(kCannot + "the overhang must be at least " + NumberText(-kMaxLength, locale) + " cm.");
    return false;
  }
  return true;
}

bool CheckPoints(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show) {
  return CheckCount(texts.points, "the number of points",
                    kCannot + "at least three points must be calculated.",
                    kCannot + "at most 32767 points can be calculated.", locale, show);
}

bool CheckPrecision(const InputTexts& texts, const NumberLocale& locale, const ShowMessage& show) {
  const std::optional<double> precision =
      ReadField(texts.precision, "the precision factor", locale, show);
  if (!precision) {
    return false;
  }
  if (!(*precision >= 0 && *precision <= 10)) {
    show(kCannot +
         "the precision factor is not valid.  Valid precision factors range from 0.0 to 10.0.");
    return false;
  }
  return true;
}

bool CheckStepCounts(const InputTexts& texts, const NumberLocale& locale, int algorithmIndex,
                     const ShowMessage& show) {
  if (AlgorithmAtIndex(algorithmIndex) == ProfileAlgorithm::kAngleRepetition) {
    return true;
  }
  if (!CheckPoints(texts, locale, show) || !CheckPrecision(texts, locale, show)) {
    return false;
  }
  const auto points = static_cast<int16_t>(std::floor(*ReadNumber(texts.points, locale)));
  if (!StepCountsFit(points, *ReadNumber(texts.precision, locale))) {
    show(kCannot + "the precision factor is too high for this number of points.");
    return false;
  }
  return true;
}

bool RunInputChecks(const InputTexts& texts, const NumberLocale& locale, int algorithmIndex,
                    const ShowMessage& show) {
  return CheckDiameter(texts, locale, show) && CheckHeight(texts, locale, show) &&
         CheckPanels(texts, locale, show) && CheckOverhang(texts, locale, show) &&
         CheckPoints(texts, locale, show) && CheckPrecision(texts, locale, show) &&
         CheckStepCounts(texts, locale, algorithmIndex, show);
}
