#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "pattern/pattern.h"
#include "pattern/vent_cut.h"

namespace {

const std::string kCannot = "The pattern cannot be made because ";

// No seam or hem comes near a metre; beyond it the tiles of the largest
// designs would multiply for nothing. For a small canopy the diameter is the
// bound: an allowance wider than the whole canopy is a typing error.
constexpr double kMaxAllowanceCm = 100;

std::optional<double> ReadOption(const std::string& text, const char* what,
                                 const NumberLocale& locale, const ShowMessage& show) {
  const std::optional<double> value = ReadNumber(text, locale);
  if (!value) {
    show(kCannot + what + " is not a number.");
    return std::nullopt;
  }
  if (*value < 0) {
    show(kCannot + what + " must not be negative.");
    return std::nullopt;
  }
  // -0 reads as zero of either sign; the geometry wants plain zero.
  return *value + 0.0;
}

std::optional<double> ReadAllowance(const std::string& text, const char* what,
                                    const DesignRecord& record, const NumberLocale& locale,
                                    const ShowMessage& show) {
  const std::optional<double> value = ReadOption(text, what, locale, show);
  if (!value) {
    return std::nullopt;
  }
  const double limit = std::min(kMaxAllowanceCm, record.dDiameter);
  if (*value > limit) {
    show(kCannot + what + " must be at most " + NumberText(limit, locale) + " cm.");
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool CheckPatternDesign(const DesignRecord& record, const ShowMessage& show) {
  const auto n = static_cast<std::size_t>(std::max<int>(record.nPoints, 0));
  if (record.nPoints < 3 || record.nPanels < 3 || record.dPanelPointArrayX.size() != n ||
      record.dPanelPointArrayY.size() != n || !(record.dDiameter > 0) ||
      !(record.dPanelLength > 0)) {
    show(kCannot + "no design has been generated.");
    return false;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (!(record.dPanelPointArrayX[i] > 0) || !std::isfinite(record.dPanelPointArrayX[i])) {
      show(kCannot +
           "the panel's outline crosses its centre line.  Generate the design again with a "
           "higher precision factor.");
      return false;
    }
  }
  return true;
}

std::optional<PatternOptions> ReadPatternOptions(const PatternTexts& texts,
                                                 const DesignRecord& record,
                                                 const NumberLocale& locale,
                                                 const ShowMessage& show) {
  if (!CheckPatternDesign(record, show)) {
    return std::nullopt;
  }
  PatternOptions options;
  const std::optional<double> seam =
      ReadAllowance(texts.seamAllowance, "the seam allowance", record, locale, show);
  if (!seam) {
    return std::nullopt;
  }
  options.dSeamAllowance = *seam;
  const std::optional<double> hem =
      ReadAllowance(texts.hemAllowance, "the hem allowance", record, locale, show);
  if (!hem) {
    return std::nullopt;
  }
  options.dHemAllowance = *hem;

  const std::optional<double> vent =
      ReadOption(texts.ventDiameter, "the vent diameter", locale, show);
  if (!vent) {
    return std::nullopt;
  }
  if (!(*vent < record.dDiameter)) {
    show(kCannot + "the vent diameter must be smaller than the diameter (" +
         NumberText(record.dDiameter, locale) + " cm).");
    return std::nullopt;
  }
  if (*vent > 0 && !FindVentCut(record, *vent * kMmPerCm)) {
    // A profile that ends short of the rim leaves the panel narrower than the
    // diameter says.
    show(kCannot + "the vent diameter must be smaller than the canopy's widest diameter (" +
         NumberText(WidestDiameter(record), locale) + " cm).");
    return std::nullopt;
  }
  options.dVentDiameter = *vent;

  const std::optional<double> ventAllowance =
      ReadAllowance(texts.ventAllowance, "the vent allowance", record, locale, show);
  if (!ventAllowance) {
    return std::nullopt;
  }
  options.dVentAllowance = *ventAllowance;
  return options;
}
