/*
 * Builds the cutting pattern as one SVG text, returned to the caller as a string. PatternSvg first
 * fixes the sheet's rectangle from the pattern's bounds and the room its text column needs,
 * because the pattern's coordinates are all converted through that Sheet. Path data and texts are
 * then gathered as strings and wrapped into the layers cut, sew, marks and text, with strokes from
 * the shared style constants.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/writer_helpers.h"

namespace {

constexpr double kTitleLineMm = 5;

// Pattern coordinates (y up) to the sheet's (y down), one unit one millimetre.
struct Sheet {
  MmRect area;  // in pattern coordinates
  std::string X(double x) const { return Mm(x - area.minX); }
  // Measured down from the top edge, which turns the y axis over: with maxY 510, a point at y 500
  // lands at 10.
  std::string Y(double y) const { return Mm(area.maxY - y); }
  std::string Point(double x, double y) const { return X(x) + " " + Y(y); }
};

// Each vertex carries the bulge of the edge that leaves it, so the loop writes edges, not points.
// An empty outline gives an empty string.
std::string OutlineData(const Outline& outline, const Sheet& sheet) {
  std::string d;
  d.reserve(outline.size() * 20);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    if (i == 0) {
      d += "M " + sheet.Point(a.x, a.y);
    }
    // The modulo closes the ring: of four vertices, the edge from index 3 ends at index 0.
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    if (a.bulge != 0) {
      const EdgeArc arc = ArcOfEdge(a, b);
      // Counter-clockwise on the pattern stays counter-clockwise on the sheet,
      // which is SVG's negative-angle direction: sweep flag 0.
      const bool large = std::abs(arc.sweep) > kGeometryPi;
      d += " A " + Mm(arc.radius) + " " + Mm(arc.radius) + " 0 " + (large ? "1" : "0") + " " +
           (arc.sweep > 0 ? "0" : "1") + " " + sheet.Point(b.x, b.y);
    } else if (i + 1 < outline.size()) {
      // A straight last edge is left to the closing Z. A curved one must be written out above,
      // since Z only draws a straight line.
      d += " L " + sheet.Point(b.x, b.y);
    }
  }
  if (!outline.empty()) {
    d += " Z";
  }
  return d;
}

std::string LineData(const PatternLine& line, const Sheet& sheet) {
  return "M " + sheet.Point(line.from.x, line.from.y) + " L " + sheet.Point(line.to.x, line.to.y);
}

}  // namespace

std::string PatternSvg(const DesignRecord& record, const GorePattern& pattern,
                       const PatternInfo& info) {
  const MmRect& box = pattern.bounds;
  const std::vector<std::string> titleLines = TitleLines(record, pattern, info);
  std::vector<std::string> legend;
  for (const LegendEntry& entry : LegendEntries()) {
    // An entry with an empty look gets no line; the pointer itself must not be null.
    if (*entry.look != 0) {
      legend.emplace_back(entry.look);
    }
  }
  // The text column: the title block, a line's space, the legend.
  const double textHeight =
      kLabelTextMm + kTitleLineMm * static_cast<double>(titleLines.size() + 1 + legend.size());
  // Ten title lines and five legend lines need 3.5 + 5 * 16 = 83.5 mm, so a pattern 60 mm high
  // gets a taller sheet. The extra height is added below, and the pattern stays at the top.
  const double height = std::max(box.Height(), textHeight);
  const Sheet sheet{{box.minX - kPageMarginMm - kSvgTextColumnMm, box.maxY - height - kPageMarginMm,
                     box.maxX + kPageMarginMm, box.maxY + kPageMarginMm}};

  std::string marks;
  marks += "    <path d=\"" + LineData(pattern.grainLine, sheet);
  for (const PatternLine& stroke : pattern.grainHead) {
    marks += ' ';
    marks += LineData(stroke, sheet);
  }
  marks += "\"/>\n";
  // Each group becomes a single path of separate M pieces; an empty group writes no element.
  for (const std::vector<PatternLine>* lines : {&pattern.notches, &pattern.centreDimension}) {
    if (!lines->empty()) {
      marks += "    <path d=\"";
      for (std::size_t i = 0; i < lines->size(); ++i) {
        // Piece by piece: GCC 12 warns falsely about "" + a string in Release.
        if (i > 0) {
          marks += ' ';
        }
        marks += LineData((*lines)[i], sheet);
      }
      marks += "\"/>\n";
    }
  }

  std::string text;
  for (const PatternLabel& label : pattern.labels) {
    const std::string x = sheet.X(label.at.x);
    const std::string y = sheet.Y(label.at.y);
    text += "    <text x=\"" + x + "\" y=\"" + y + "\" text-anchor=\"middle\"";
    if (label.angleDegrees != 0) {
      // The sign changes because SVG turns clockwise for positive angles: a label at 30 degrees
      // gets rotate(-30). Turning about the label's own point keeps it in place.
      text += " transform=\"rotate(" + Mm(-label.angleDegrees) + " " + x + " " + y + ")\"";
    }
    // Appended piece by piece: GCC 12 warns falsely about ">" + a string.
    text += '>';
    text += Escaped(LabelText(label, info.units, info.locale));
    text += "</text>\n";
  }
  // The title block and the legend in the column left of the pattern.
  double lineY = kPageMarginMm + kLabelTextMm;
  // Each call moves lineY on, so the order of calls is the order on the sheet.
  const auto line = [&](const std::string& words) {
    text += "    <text x=\"" + Mm(kPageMarginMm) + "\" y=\"" + Mm(lineY) + "\">" + Escaped(words) +
            "</text>\n";
    lineY += kTitleLineMm;
  };
  for (const std::string& words : titleLines) {
    line(words);
  }
  // This blank line is the 1 counted in textHeight; the two must change together.
  lineY += kTitleLineMm;
  for (const std::string& words : legend) {
    line(words);
  }

  std::string svg;
  svg.reserve((pattern.cutLine.size() + pattern.sewLine.size()) * 24 + 4096);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  // Width and height in millimetres repeat the viewBox numbers; if they differed, the pattern
  // would print at the wrong scale.
  svg +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
      Mm(sheet.area.Width()) + "mm\" height=\"" + Mm(sheet.area.Height()) + "mm\" viewBox=\"0 0 " +
      Mm(sheet.area.Width()) + " " + Mm(sheet.area.Height()) + "\">\n";
  svg += "  <title>" + std::string(kPatternTitle) + "</title>\n";
  // Later layers are painted over earlier ones, so the text ends up on top.
  svg += SvgLayer("cut", "Cut", StrokeAttributes(kCutStroke),
                  "    <path d=\"" + OutlineData(pattern.cutLine, sheet) + "\"/>\n");
  svg += SvgLayer("sew", "Sew", StrokeAttributes(kSewStroke),
                  "    <path d=\"" + OutlineData(pattern.sewLine, sheet) + "\"/>\n");
  svg += SvgLayer("marks", "Marks", StrokeAttributes(kMarkStroke), marks);
  svg += SvgLayer("text", "Text",
                  "fill=\"" + Hex(kPatternInk) + "\" stroke=\"none\" font-family=\"" +
                      std::string(kPatternFontFamily) + ", sans-serif\" font-size=\"" +
                      Mm(kLabelTextMm) + "\"",
                  text);
  svg += "</svg>\n";
  return svg;
}
