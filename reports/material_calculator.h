#pragma once

#include <optional>
#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "design/show_message.h"

// The calculator's initial entries: thickness 0.01 cm, density 0.1 g per cubic
// centimetre, written with the locale's decimal separator so that the locale
// reads them back.
std::string DefaultThicknessText(const NumberLocale& locale);
std::string DefaultDensityText(const NumberLocale& locale);

// Why CalculateMaterial gives no results for texts that CheckMaterialTexts
// passed.
inline constexpr const char* kMaterialTooLarge =
    "The volume and mass cannot be calculated because they are too large for this thickness and "
    "density.";

struct MaterialTexts {
  std::string volume;
  std::string mass;
};

// Volume and mass of the canopy's fabric as number texts. Both are empty when
// the thickness or the density text is not a number or is negative (there is
// no negative amount of fabric), or when the volume or the mass would be
// beyond the range of a double.
MaterialTexts CalculateMaterial(const DesignRecord& record, const std::string& thicknessText,
                                const std::string& densityText, const NumberLocale& locale);

// The mass of CalculateMaterial, grams, as a number: what the canopy's fabric
// adds to the payload it carries. Nothing where CalculateMaterial shows none.
std::optional<double> FabricMass(const DesignRecord& record, const std::string& thicknessText,
                                 const std::string& densityText, const NumberLocale& locale);

// The same for fabric of the given area (cm^2): a canopy family's cloth.
std::optional<double> FabricMassOfArea(double areaCm2, const std::string& thicknessText,
                                       const std::string& densityText, const NumberLocale& locale);

// For a caller that can only print why there are no results (velgora-cli),
// before it generates: the thickness, then the density, must be a number
// and not negative. Shows the one message of the first that is not and
// returns false. A number beyond the range of a double passes here; it
// leaves CalculateMaterial's results empty as too large.
bool CheckMaterialTexts(const std::string& thicknessText, const std::string& densityText,
                        const NumberLocale& locale, const ShowMessage& show);
