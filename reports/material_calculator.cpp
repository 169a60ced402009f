/*
 * Works out how much cloth a canopy takes, as volume and mass, from a thickness and a density
 * given as text. Both texts pass through ReadAmount into AmountsOfArea, which multiplies them by
 * an area: CalculateAmounts takes that area from the design record, FabricMassOfArea from its
 * caller. The public calculations differ only in that area and in the form of the result.
 * CheckMaterialTexts calculates nothing; it reads the texts again to say which one is at fault, so
 * a pass does not promise a result.
 */
#include "reports/material_calculator.h"

#include <cmath>
#include <optional>
#include <utility>

#include "design/input_checks.h"
#include "design/number_reading.h"
#include "design/number_text.h"

std::string DefaultThicknessText(const NumberLocale& locale) {
  return NumberText(0.01, locale);
}

std::string DefaultDensityText(const NumberLocale& locale) {
  return NumberText(0.1, locale);
}

namespace {

// The thickness or density as a number, an infinity for a number beyond the
// range of a double; nothing for a text that is not a number or a negative
// number.
std::optional<double> ReadAmount(const std::string& text, const NumberLocale& locale) {
  const NumberReading reading = ReadNumberOrRange(text, locale);
  // A positive number beyond a double's range gets past this test as an infinity; AmountsOfArea
  // drops it later.
  if (reading.outcome == NumberReading::Outcome::kNotANumber || reading.value < 0) {
    return std::nullopt;
  }
  return reading.value;
}

struct MaterialAmounts {
  double volume;
  double mass;
};

// For 10000 cm², a thickness of 0.01 and a density of 0.1 give 100 cm³ and 10 g.
std::optional<MaterialAmounts> AmountsOfArea(double areaCm2, const std::string& thicknessText,
                                             const std::string& densityText,
                                             const NumberLocale& locale) {
  const std::optional<double> thickness = ReadAmount(thicknessText, locale);
  const std::optional<double> density = ReadAmount(densityText, locale);
  if (!thickness || !density) {
    return std::nullopt;
  }
  const double volume = *thickness * areaCm2;
  // The mass builds on the volume, so an overflow carries on into it. An infinite density times a
  // zero volume is NaN, which the isfinite test below refuses as well.
  const double mass = *density * volume;
  // A huge thickness or density can carry the product beyond a double; there
  // is no number to show then, as for a text that is not a number.
  if (!std::isfinite(volume) || !std::isfinite(mass)) {
    return std::nullopt;
  }
  return MaterialAmounts{volume, mass};
}

std::optional<MaterialAmounts> CalculateAmounts(const DesignRecord& record,
                                                const std::string& thicknessText,
                                                const std::string& densityText,
                                                const NumberLocale& locale) {
  // The two areas count once per panel: 300 and 20 cm² with 8 panels make 2560 cm².
  return AmountsOfArea((record.dOverhangSurfaceArea + record.dPanelSurfaceArea) *
                           static_cast<double>(record.nPanels),
                       thicknessText, densityText, locale);
}

}  // namespace

MaterialTexts CalculateMaterial(const DesignRecord& record, const std::string& thicknessText,
                                const std::string& densityText, const NumberLocale& locale) {
  const std::optional<MaterialAmounts> amounts =
      CalculateAmounts(record, thicknessText, densityText, locale);
  if (!amounts) {
    return {};
  }
  return {NumberText(amounts->volume, locale), NumberText(amounts->mass, locale)};
}

std::optional<double> FabricMass(const DesignRecord& record, const std::string& thicknessText,
                                 const std::string& densityText, const NumberLocale& locale) {
  const std::optional<MaterialAmounts> amounts =
      CalculateAmounts(record, thicknessText, densityText, locale);
  if (!amounts) {
    return std::nullopt;
  }
  return amounts->mass;
}

std::optional<double> FabricMassOfArea(double areaCm2, const std::string& thicknessText,
                                       const std::string& densityText, const NumberLocale& locale) {
  const std::optional<MaterialAmounts> amounts =
      AmountsOfArea(areaCm2, thicknessText, densityText, locale);
  if (!amounts) {
    return std::nullopt;
  }
  return amounts->mass;
}

bool CheckMaterialTexts(const std::string& thicknessText, const std::string& densityText,
                        const NumberLocale& locale, const ShowMessage& show) {
  const std::string cannot = "The volume and mass cannot be calculated because the ";
  // The order here decides which message appears when both texts are bad. The pairs refer to the
  // caller's strings and copy nothing.
  const std::pair<const char*, const std::string&> amounts[] = {{"thickness", thicknessText},
                                                                {"density", densityText}};
  for (const auto& [name, text] : amounts) {
    // These two tests must match those of ReadAmount. Otherwise a text could pass here and still
    // give no result for a reason other than size.
    const NumberReading reading = ReadNumberOrRange(text, locale);
    if (reading.outcome == NumberReading::Outcome::kNotANumber) {
      show(cannot + name + " is not a number." + SeparatorAdvice(text, locale));
      return false;
    }
    if (reading.value < 0) {
      show(cannot + name + " must not be negative.");
      return false;
    }
  }
  return true;
}
