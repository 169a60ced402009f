/*
 * Writes a finished design out as two plain texts, the panel's coordinates and the analysis. Both
 * functions only read the record, round each measurement to a fixed number of decimals before
 * NumberText applies the locale, and join their lines with the same CR LF break. Lengths are
 * printed as centimetres just as the record holds them, with no conversion.
 */
#include "reports/report_texts.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "design/constants.h"
#include "design/number_text.h"

namespace {

constexpr const char* kLineBreak = "\r\n";

}  // namespace

std::string PanelCoordinatesText(const DesignRecord& record, const NumberLocale& locale) {
  auto num = [&](double v, int decimals) { return NumberText(Round(v, decimals), locale); };
  std::string text;
  // The smallest of the three counts keeps the loop inside both arrays even if nPoints disagrees
  // with them. A negative nPoints is raised to 0 before the cast, which would otherwise turn it
  // into a huge unsigned count.
  const std::size_t count =
      std::min({static_cast<std::size_t>(std::max<int>(record.nPoints, 0)),
                record.dPanelPointArrayX.size(), record.dPanelPointArrayY.size()});
  // An estimate, not a limit: the fixed characters of a line take 16 of the 28, leaving 12 for its
  // two numbers, and the string grows if they need more.
  text.reserve(count * 28);
  // Counts down without an unsigned index ever being used below zero: the test compares and then
  // decrements, so a count of 3 visits 2, 1 and 0, and a count of 0 visits nothing.
  for (std::size_t i = count; i-- > 0;) {
    text += "(+/- ";
    text += num(record.dPanelPointArrayX[i], 2);
    text += " cm, ";
    text += num(record.dPanelPointArrayY[i], 2);
    text += " cm)";
    text += kLineBreak;
  }
  if (record.dOverhang > 0) {
    const double r = record.dOverhangRadius;
    text += kLineBreak;
    // With a radius of 30 and an overhang of 5, the vertex is printed as (0 cm, 25 cm).
    text += "Vertex of Overhang Arc: (0 cm, " + num(r - record.dOverhang, 2) + " cm)" + kLineBreak;
    text += "Radius of Arc: " + num(r, 2) + " cm" + kLineBreak;
    text += "Angle of Arc: " + num(record.dOverhangAngle, 4) + " radians";
  }
  return text;
}

std::string AnalysisText(const DesignRecord& record, const std::string& algorithmCaption,
                         const NumberLocale& locale) {
  auto num = [&](double v, int decimals) { return NumberText(Round(v, decimals), locale); };
  const DesignRecord& r = record;
  const double panels = static_cast<double>(r.nPanels);
  // The order here is the order on screen, and each empty string is a blank line. The inner volume
  // is half an ellipsoid, two thirds of pi times radius squared times height: radius 10 and height
  // 15 give 3141.59. The record's areas are per panel, so the canopy's totals multiply by the
  // panel count while the two panel blocks do not.
  const std::string lines[] = {
      "Diameter: " + num(r.dDiameter, 2) + " cm",
      "Height: " + num(r.dHeight, 2) + " cm",
      "Bottom Overhang: " + num(r.dOverhang, 2) + " cm",
      "# of Panels: " + std::to_string(r.nPanels),
      "# of Calculated Points: " + std::to_string(r.nPoints),
      "",
      "Algorithm: " + algorithmCaption,
      "Precision Factor: " + num(r.dPrecisionFactor, 1),
      "Percent Error: " + num(r.dPercentError, 4) + "%",
      "",
      "Circumference: " + num(r.dDiameter * kPi, 2) + " cm",
      "Area of Opening: " + num(r.dRadius * r.dRadius * kPi, 2) + " sq cm",
      "Inner Volume: " + num((r.dRadius * r.dRadius * (r.dHeight * kTwoPi)) / 3, 2) + " cu cm",
      "Surface Area (w/o overhang): " + num(panels * r.dPanelSurfaceArea, 2) + " sq cm",
      "Total Surface Area: " + num((r.dOverhangSurfaceArea + r.dPanelSurfaceArea) * panels, 2) +
          " sq cm",
      "",
      "(x^2) / (" + num(r.dRadius, 2) + "^2) + (y^2) / (" + num(r.dHeight, 2) + "^2) = 1",
      "(b / a) = " + num(r.dHeight / r.dRadius, 2),
      "",
      // "Dimentions" is the program's own spelling.
      "Panel Dimentions (excluding overhang)",
      "Length: " + num(r.dPanelLength, 2) + " cm",
      "Max. Width: " + num(r.dPanelWidth, 2) + " cm",
      "Surf. Area: " + num(r.dPanelSurfaceArea, 2) + " sq cm",
      "",
      "Panel Dimentions (including overhang)",
      "Length: " + num(r.dOverhang + r.dPanelLength, 2) + " cm",
      "Max. Width: " + num(r.dPanelWidth, 2) + " cm",
      "Surf. Area: " + num(r.dOverhangSurfaceArea + r.dPanelSurfaceArea, 2) + " sq cm",
  };
  std::string text;
  for (const std::string& line : lines) {
    // The first line is recognised by its address, as the loop has no index; putting the break
    // before every other line leaves none at the end.
    if (&line != &lines[0]) {
      text += kLineBreak;
    }
    text += line;
  }
  return text;
}
