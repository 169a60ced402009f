// The fabric layout as one true-size SVG sheet: the marker a plotter, a laser
// or a cutting table follows.
#include <charconv>
#include <cmath>
#include <string>

#include "pattern_files/layout_files.h"
#include "pattern_files/layout_writers.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"

namespace {

std::string Mm(double v) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  std::string text(buffer, written.ptr);
  return text == "-0.000" ? "0.000" : text;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// Roll coordinates (along to the right, across upwards) on the sheet (y
// down), so that no piece is mirrored: the roll's edge at across 0 lies at
// the bottom.
struct Sheet {
  double width = 0;
  double height = 0;
  double rollWidth = 0;
  std::string Point(PatternPoint p) const {
    return Mm(kMarkerMarginMm + p.x) + " " + Mm(kMarkerMarginMm + rollWidth - p.y);
  }
};

std::string OutlineData(const Outline& outline, const Sheet& sheet) {
  std::string d;
  d.reserve(outline.size() * 20);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    if (i == 0) {
      d += "M " + sheet.Point({a.x, a.y});
    }
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    if (a.bulge != 0) {
      const EdgeArc arc = ArcOfEdge(a, b);
      // Counter-clockwise on the roll is SVG's negative-angle direction.
      const bool large = std::abs(arc.sweep) > kGeometryPi;
      d += " A " + Mm(arc.radius) + " " + Mm(arc.radius) + " 0 " + (large ? "1" : "0") + " " +
           (arc.sweep > 0 ? "0" : "1") + " " + sheet.Point({b.x, b.y});
    } else if (i + 1 < outline.size()) {
      d += " L " + sheet.Point({b.x, b.y});
    }
  }
  if (!outline.empty()) {
    d += " Z";
  }
  return d;
}

std::string Hex(const PatternInk& ink) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const unsigned char c : {ink.red, ink.green, ink.blue}) {
    text += kDigits[c / 16];
    text += kDigits[c % 16];
  }
  return text;
}

std::string StrokeAttributes(const PatternStroke& stroke) {
  std::string text = "fill=\"none\" stroke=\"" + Hex(stroke.ink) + "\" stroke-width=\"" +
                     Mm(stroke.widthMm) + "\"";
  if (stroke.dashMm > 0) {
    text += " stroke-dasharray=\"" + Mm(stroke.dashMm) + " " + Mm(stroke.gapMm) + "\"";
  }
  return text;
}

std::string Layer(const std::string& id, const std::string& label, const std::string& style,
                  const std::string& content) {
  return "  <g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + label + "\" " +
         style + ">\n" + content + "  </g>\n";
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
  sheet.rollWidth = layout.rollWidthMm;
  sheet.width = layout.lengthMm + 2 * kMarkerMarginMm;
  sheet.height = layout.rollWidthMm + 2 * kMarkerMarginMm;

  std::string cut;
  std::string sew;
  for (const MarkerPiece& piece : marker.pieces) {
    cut += "    <path d=\"" + OutlineData(piece.cutLine, sheet) + "\"/>\n";
    sew += "    <path d=\"" + OutlineData(piece.sewLine, sheet) + "\"/>\n";
  }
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
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
      Mm(sheet.width) + "mm\" height=\"" + Mm(sheet.height) + "mm\" viewBox=\"0 0 " +
      Mm(sheet.width) + " " + Mm(sheet.height) + "\">\n";
  svg += "  <title>Velgora fabric layout</title>\n";
  svg += Layer("roll", "Roll", StrokeAttributes(kRollStroke), Segments(marker.roll, sheet));
  svg += Layer("cut", "Cut", StrokeAttributes(kCutStroke), cut);
  svg += Layer("sew", "Sew", StrokeAttributes(kSewStroke), sew);
  svg += Layer("marks", "Marks", StrokeAttributes(kMarkStroke), Segments(marker.marks, sheet));
  svg += Layer("text", "Text",
               "fill=\"" + Hex(kPatternInk) + "\" stroke=\"none\" font-family=\"" +
                   kPatternFontFamily + ", sans-serif\" font-size=\"" + Mm(kLabelTextMm) + "\"",
               text);
  svg += "</svg>\n";
  return svg;
}
