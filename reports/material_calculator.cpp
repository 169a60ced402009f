#include "reports/material_calculator.h"

#include <cmath>
#include <optional>

#include "design/number_reading.h"
#include "design/number_text.h"

std::string DefaultThicknessText(const NumberLocale& locale) {
  return NumberText(0.01, locale);
}

std::string DefaultDensityText(const NumberLocale& locale) {
  return NumberText(0.1, locale);
}

MaterialTexts CalculateMaterial(const DesignRecord& record, const std::string& thicknessText,
                                const std::string& densityText, const NumberLocale& locale) {
  const std::optional<double> thickness = ReadNumber(thicknessText, locale);
  const std::optional<double> density = ReadNumber(densityText, locale);
  if (!thickness || !density) {
    return {};
  }
  const double volume = *thickness * ((record.dOverhangSurfaceArea + record.dPanelSurfaceArea) *
                                      static_cast<double>(record.nPanels));
  const double mass = *density * volume;
  // A huge thickness or density can carry the product beyond a double; there
  // is no number to show then, as for a text that is not a number.
  if (!std::isfinite(volume) || !std::isfinite(mass)) {
    return {};
  }
  return {NumberText(volume, locale), NumberText(mass, locale)};
}
