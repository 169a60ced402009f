#include "pattern_files/pattern_texts.h"

#include "design/number_text.h"

std::string LengthText(double mm, PatternUnits units, const NumberLocale& locale) {
  if (units == PatternUnits::Inches) {
    return NumberText(Round(mm / kMmPerInch, 2), locale) + " in";
  }
  return NumberText(Round(mm / kMmPerCm, 2), locale) + " cm";
}

std::string LabelText(const PatternLabel& label, PatternUnits units, const NumberLocale& locale) {
  const char* name = "Centre line ";
  if (label.kind == LabelKind::HemWidth) {
    name = "Hem ";
  } else if (label.kind == LabelKind::VentWidth) {
    name = "Vent ";
  }
  return name + LengthText(label.lengthMm, units, locale);
}

std::vector<std::string> TitleLines(const DesignRecord& record, const GorePattern& pattern,
                                    const PatternInfo& info) {
  const NumberLocale& locale = info.locale;
  const auto length = [&](double cm) { return LengthText(cm * kMmPerCm, info.units, locale); };
  const PatternOptions& o = pattern.options;
  std::vector<std::string> lines = {
      "Diameter: " + length(record.dDiameter),
      "Height: " + length(record.dHeight),
      "Overhang: " + length(record.dOverhang),
      "Panels: " + std::to_string(record.nPanels),
      "Points: " + std::to_string(record.nPoints),
      "Precision factor: " + NumberText(record.dPrecisionFactor, locale),
      "Algorithm: " + info.algorithmCaption,
      "Seam allowance: " + length(o.dSeamAllowance) + ", hem: " + length(o.dHemAllowance),
  };
  if (o.dVentDiameter > 0) {
    lines.push_back("Vent: " + length(o.dVentDiameter) +
                    " diameter, allowance: " + length(o.dVentAllowance));
  } else {
    lines.push_back("Vent: none, apex allowance: " + length(o.dVentAllowance));
  }
  lines.push_back("Cut " + std::to_string(pattern.nPanels));
  lines.push_back("Centre line: " + LengthText(pattern.dCentreLineLengthMm, info.units, locale));
  lines.push_back("Date: " + info.date);
  return lines;
}
