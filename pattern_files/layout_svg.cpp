// The fabric layout as one true-size SVG sheet: the marker a plotter, a laser
// or a cutting table follows.
#include <string>

#include "pattern_files/layout_files.h"
#include "pattern_files/layout_writers.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/writer_helpers.h"

namespace {

// Roll coordinates (along to the right, across upwards) on the sheet (y
// down), so that no piece is mirrored: the roll's edge at across 0 lies at
// the bottom. The piece's own outline is drawn the same way about its
// origin, with no offset.
struct Sheet {
  double width = 0;
  double height = 0;
  double left = 0;  // where x = 0 and y = 0 fall on the sheet
  double top = 0;
  std::string Point(PatternPoint p) const { return Mm(left + p.x) + " " + Mm(top - p.y); }
};

std::string OutlineData(const Outline& outline, const Sheet& sheet) {
  return SvgOutlineData(outline, [&](double x, double y) { return sheet.Point({x, y}); });
}

std::string Segments(const std::vector<MarkerLine>& lines, const Sheet& sheet) {
  std::string d;
  for (const MarkerLine& line : lines) {
    d += (d.empty() ? "M " : " M ") + sheet.Point(line.from) + " L " + sheet.Point(line.to);
  }
  return "    <path d=\"" + d + "\"/>\n";
}

}  // namespace

std::string FabricLayoutSvg(const GorePattern& pattern, const FabricLayout& layout,
                            const PatternInfo& info) {
  const Marker marker = MarkerOf(pattern, layout, info);
  Sheet sheet;
  sheet.width = layout.lengthMm + 2 * kMarkerMarginMm;
  sheet.height = layout.rollWidthMm + 2 * kMarkerMarginMm;
  sheet.left = kMarkerMarginMm;
  sheet.top = kMarkerMarginMm + layout.rollWidthMm;
  const Sheet piece;

  // The sheet's y runs down, so a turn counter-clockwise on the roll is one
  // clockwise here: rotate() by the angle's negative.
  const auto uses = [&](const char* id) {
    std::string text;
    for (const FabricPlacement& p : marker.placements) {
      text += std::string("    <use xlink:href=\"#") + id + "\" transform=\"translate(" +
              sheet.Point({p.alongMm, p.acrossMm}) + ") rotate(" + Mm(-p.angleDegrees) + ")\"/>\n";
    }
    return text;
  };
  std::string text;
  for (const MarkerText& t : marker.texts) {
    const std::string at = sheet.Point(t.at);
    const std::size_t space = at.find(' ');
    text += "    <text x=\"" + at.substr(0, space) + "\" y=\"" + at.substr(space + 1) + "\"" +
            (t.centred ? " text-anchor=\"middle\"" : "") + " font-size=\"" + Mm(t.heightMm) + "\">";
    text += Escaped(t.text);
    text += "</text>\n";
  }

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
      Mm(sheet.width) + "mm\" height=\"" + Mm(sheet.height) + "mm\" viewBox=\"0 0 " +
      Mm(sheet.width) + " " + Mm(sheet.height) + "\">\n";
  svg += "  <title>Velgora fabric layout</title>\n";
  // One piece, drawn by each layer's <use>s with that layer's stroke.
  svg += "  <defs>\n";
  svg += "    <path id=\"piece-cut\" d=\"" + OutlineData(marker.cutLine, piece) + "\"/>\n";
  svg += "    <path id=\"piece-sew\" d=\"" + OutlineData(marker.sewLine, piece) + "\"/>\n";
  std::string marks = Segments(marker.pieceMarks, piece);
  marks.replace(marks.find("<path "), 6, "<path id=\"piece-marks\" ");
  svg += marks;
  svg += "  </defs>\n";
  svg += SvgLayer("roll", "Roll", StrokeAttributes(kRollStroke), Segments(marker.roll, sheet));
  svg += SvgLayer("cut", "Cut", StrokeAttributes(kCutStroke), uses("piece-cut"));
  svg += SvgLayer("sew", "Sew", StrokeAttributes(kSewStroke), uses("piece-sew"));
  svg += SvgLayer("marks", "Marks", StrokeAttributes(kMarkStroke), uses("piece-marks"));
  svg += SvgLayer("text", "Text",
                  "fill=\"" + Hex(kPatternInk) + "\" stroke=\"none\" font-family=\"" +
                      kPatternFontFamily + ", sans-serif\" font-size=\"" + Mm(kLabelTextMm) + "\"",
                  text);
  svg += "</svg>\n";
  return svg;
}
