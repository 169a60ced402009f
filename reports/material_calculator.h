#pragma once

#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"

// The calculator's initial entries: thickness 0.01 cm, density 0.1 g per cubic
// centimetre, written with the locale's decimal separator so that the locale
// reads them back.
std::string DefaultThicknessText(const NumberLocale& locale);
std::string DefaultDensityText(const NumberLocale& locale);

struct MaterialTexts {
  std::string volume;
  std::string mass;
};

// Volume and mass of the canopy's fabric as number texts. Both are empty when
// the thickness or the density text is not a number, or when the volume or the
// mass would be beyond the range of a double.
MaterialTexts CalculateMaterial(const DesignRecord& record, const std::string& thicknessText,
                                const std::string& densityText, const NumberLocale& locale);
