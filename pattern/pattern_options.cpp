/*
 * Turns the typed option texts into numbers in centimetres, or into one refusal that says what is
 * wrong. For the dome, the design record is checked first, because its diameter then serves as a
 * bound for the texts. Each text goes through ReadOption for being a number and not negative, and
 * the allowances also pass through ReadAllowance for their upper limit. The first failure fills
 * the caller's refusal and ends the reading, so later texts are not looked at. On success the
 * refusal is left as the caller passed it.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "design/input_checks.h"
#include "design/number_reading.h"
#include "design/number_text.h"
#include "pattern/pattern.h"
#include "pattern/vent_cut.h"

namespace {

// A std::string rather than a character array, so that adding a const char* to it joins the texts.
const std::string kCannot = "The pattern cannot be made because ";

// No seam or hem comes near a metre; beyond it the tiles of the largest
// designs would multiply for nothing. For a small canopy the diameter is the
// bound: an allowance wider than the whole canopy is a typing error.
constexpr double kMaxAllowanceCm = 100;

// Checks the lower bound only; the upper one differs between an allowance and the vent diameter,
// so it is left to the callers. `what` is the noun phrase that goes into the message, such as "the
// seam allowance".
std::optional<double> ReadOption(const std::string& text, PatternField field, const char* what,
                                 const NumberLocale& locale, PatternRefusal& refusal) {
  // A number beyond a double's range is refused by the range it is beyond,
  // as the design's fields do, not as no number at all.
  const NumberReading reading = ReadNumberOrRange(text, locale);
  if (reading.outcome == NumberReading::Outcome::kNotANumber) {
    refusal = {field, kCannot + what + " is not a number."};
    return std::nullopt;
  }
  // Every outcome but kNotANumber is taken to carry a value, which is read below without a further
  // test.
  const std::optional<double> value = reading.value;
  if (*value < 0) {
    refusal = {field, kCannot + what + " must not be negative."};
    return std::nullopt;
  }
  // -0 reads as zero of either sign; the geometry wants plain zero.
  return *value + 0.0;
}

// Adds the upper limit to ReadOption's checks. A refusal made there is passed on untouched, so its
// message stays the more specific one.
std::optional<double> ReadAllowance(const std::string& text, PatternField field, const char* what,
                                    double diameter, const NumberLocale& locale,
                                    PatternRefusal& refusal) {
  const std::optional<double> value = ReadOption(text, field, what, locale, refusal);
  if (!value) {
    return std::nullopt;
  }
  // The smaller bound wins: a diameter of 60 cm gives a limit of 60, one of 250 cm a limit of 100.
  // A value equal to the limit is accepted.
  const double limit = std::min(kMaxAllowanceCm, diameter);
  if (*value > limit) {
    refusal = {field, kCannot + what + " must be at most " + NumberText(limit, locale) + " cm."};
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool CheckPatternDesign(const DesignRecord& record, const ShowMessage& show) {
  // A negative point count becomes 0 before the cast; cast directly, it would wrap to a huge
  // unsigned size.
  const auto n = static_cast<std::size_t>(std::max<int>(record.nPoints, 0));
  // The array sizes must match n before the loop below indexes by it. The lengths are tested as
  // !(x > 0) so that NaN is refused too, which x <= 0 would let through.
  if (record.nPoints < 3 || record.nPanels < 3 || record.dPanelPointArrayX.size() != n ||
      record.dPanelPointArrayY.size() != n || !(record.dDiameter > 0) ||
      !(record.dPanelLength > 0)) {
    show(kCannot + "no design has been generated.");
    return false;
  }
  // Stops before the last point, the apex, whose half-width may be zero. With 3 points, indexes 0
  // and 1 are checked.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (!(record.dPanelPointArrayX[i] > 0) || !std::isfinite(record.dPanelPointArrayX[i])) {
      show(kCannot + kOutlineCrossesCentreLine);
      return false;
    }
  }
  return true;
}

std::optional<PatternOptions> ReadPatternOptions(const PatternTexts& texts,
                                                 const DesignRecord& record,
                                                 const NumberLocale& locale,
                                                 PatternRefusal& refusal) {
  // Lets the check that reports through a callback fill the refusal instead; the field stays empty
  // because no text is at fault.
  const ShowMessage keep = [&refusal](const std::string& message) {
    refusal = {std::nullopt, message};
  };
  if (!CheckPatternDesign(record, keep)) {
    return std::nullopt;
  }
  PatternOptions options;
  const std::optional<double> seam =
      ReadAllowance(texts.seamAllowance, PatternField::SeamAllowance, "the seam allowance",
                    record.dDiameter, locale, refusal);
  if (!seam) {
    return std::nullopt;
  }
  options.dSeamAllowance = *seam;
  const std::optional<double> hem =
      ReadAllowance(texts.hemAllowance, PatternField::HemAllowance, "the hem allowance",
                    record.dDiameter, locale, refusal);
  if (!hem) {
    return std::nullopt;
  }
  options.dHemAllowance = *hem;

  constexpr PatternField kVent = PatternField::VentDiameter;
  const std::optional<double> vent =
      ReadOption(texts.ventDiameter, kVent, "the vent diameter", locale, refusal);
  if (!vent) {
    return std::nullopt;
  }
  // A vent as wide as the diameter is refused too, since it would leave no panel.
  if (!(*vent < record.dDiameter)) {
    refusal = {kVent, kCannot + "the vent diameter must be smaller than the diameter (" +
                          NumberText(record.dDiameter, locale) + " cm)."};
    return std::nullopt;
  }
  // Zero means no vent, so no cut is looked for. The typed value is in centimetres and FindVentCut
  // is given millimetres.
  if (*vent > 0 && !FindVentCut(record, *vent * kMmPerCm)) {
    // A profile that ends short of the rim leaves the panel narrower than the
    // diameter says.
    refusal = {kVent, kCannot +
                          "the vent diameter must be smaller than the canopy's widest diameter (" +
                          NumberText(WidestDiameter(record), locale) + " cm)."};
    return std::nullopt;
  }
  options.dVentDiameter = *vent;

  const std::optional<double> ventAllowance =
      ReadAllowance(texts.ventAllowance, PatternField::VentAllowance, "the vent allowance",
                    record.dDiameter, locale, refusal);
  if (!ventAllowance) {
    return std::nullopt;
  }
  options.dVentAllowance = *ventAllowance;
  return options;
}

std::optional<PatternOptions> ReadPatternOptions(const PatternTexts& texts,
                                                 const DesignRecord& record,
                                                 const NumberLocale& locale,
                                                 const ShowMessage& show) {
  // Collects the refusal first, so that the message is shown once, whichever check failed.
  PatternRefusal refusal;
  const std::optional<PatternOptions> options = ReadPatternOptions(texts, record, locale, refusal);
  if (!options) {
    show(refusal.message);
  }
  return options;
}

std::optional<PatternOptions> ReadCanopyPatternOptions(const PatternTexts& texts,
                                                       const CanopyParameters& parameters,
                                                       const NumberLocale& locale,
                                                       PatternRefusal& refusal) {
  // Takes the place of the dome's diameter as the bound on the allowances. It is not checked here,
  // so the parameters must already be valid.
  const double d0 = parameters.dNominalDiameter;
  PatternOptions options;
  options.dVentDiameter = 0;
  const std::optional<double> seam = ReadAllowance(texts.seamAllowance, PatternField::SeamAllowance,
                                                   "the seam allowance", d0, locale, refusal);
  if (!seam) {
    return std::nullopt;
  }
  const std::optional<double> hem = ReadAllowance(texts.hemAllowance, PatternField::HemAllowance,
                                                  "the hem allowance", d0, locale, refusal);
  if (!hem) {
    return std::nullopt;
  }
  const std::optional<double> vent = ReadAllowance(texts.ventAllowance, PatternField::VentAllowance,
                                                   "the vent allowance", d0, locale, refusal);
  if (!vent) {
    return std::nullopt;
  }
  options.dSeamAllowance = *seam;
  options.dHemAllowance = *hem;
  options.dVentAllowance = *vent;
  return options;
}
