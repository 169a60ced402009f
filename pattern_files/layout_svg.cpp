// The fabric layout as one true-size SVG sheet: the marker a plotter, a laser
// or a cutting table follows.
#include <string>

#include "pattern_files/layout_files.h"
#include "pattern_files/layout_writers.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/sheet_writer.h"
#include "pattern_files/writer_helpers.h"

namespace {

std::string Segments(const std::vector<MarkerLine>& lines, const SvgSheet& sheet) {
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
  // Roll coordinates (along to the right, across upwards) on the sheet (y
  // down), so that no piece is mirrored: the roll's edge at across 0 lies at
  // the bottom. The piece's own outline is drawn the same way about its
  // origin, with no offset.
  SvgSheet sheet;
  sheet.width = layout.lengthMm + 2 * kMarkerMarginMm;
  sheet.height = layout.rollWidthMm + 2 * kMarkerMarginMm;
  sheet.left = -kMarkerMarginMm;
  sheet.top = kMarkerMarginMm + layout.rollWidthMm;
  const SvgSheet piece;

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
    text += "    <text x=\"" + sheet.X(t.at.x) + "\" y=\"" + sheet.Y(t.at.y) + "\"" +
            (t.centred ? " text-anchor=\"middle\"" : "") + " font-size=\"" + Mm(t.heightMm) + "\">";
    text += Escaped(t.text);
    text += "</text>\n";
  }

  std::string svg;
  svg += sheet.Start("Velgora fabric layout", true);
  // One piece, drawn by each layer's <use>s with that layer's stroke.
  svg += "  <defs>\n";
  svg += "    <path id=\"piece-cut\" d=\"" + piece.OutlineData(marker.cutLine) + "\"/>\n";
  svg += "    <path id=\"piece-sew\" d=\"" + piece.OutlineData(marker.sewLine) + "\"/>\n";
  std::string marks = Segments(marker.pieceMarks, piece);
  marks.replace(marks.find("<path "), 6, "<path id=\"piece-marks\" ");
  svg += marks;
  svg += "  </defs>\n";
  svg += SvgLayer("roll", "Roll", StrokeAttributes(kRollStroke), Segments(marker.roll, sheet));
  svg += SvgLayer("cut", "Cut", StrokeAttributes(kCutStroke), uses("piece-cut"));
  svg += SvgLayer("sew", "Sew", StrokeAttributes(kSewStroke), uses("piece-sew"));
  svg += SvgLayer("marks", "Marks", StrokeAttributes(kMarkStroke), uses("piece-marks"));
  svg += SvgLayer("text", "Text", TextAttributes(kPatternInk), text);
  svg += kSvgEnd;
  return svg;
}
