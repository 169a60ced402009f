// Small pieces the pattern's and the layout's writers share: the PDF's fixed
// hash seed, the SVG's numbers and attributes, the DXF's buffer and layers,
// and the painter's font and ink.
#pragma once

#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "pattern/pattern_geometry.h"
#include "pattern_files/pattern_style.h"

// Qt's PDF writer keeps its fonts in a hash and writes them in the hash's
// order, which a random seed per process would change from run to run; a
// file must be the same bytes every time, from the window as from the
// command line. The fixed seed holds while a PDF is made.
class FixedHashSeed {
 public:
  FixedHashSeed() : wasRandom_(QHashSeed::globalSeed() != 0) {
    if (wasRandom_) {
      QHashSeed::setDeterministicGlobalSeed();
    }
  }
  ~FixedHashSeed() {
    if (wasRandom_) {
      QHashSeed::resetRandomGlobalSeed();
    }
  }
  FixedHashSeed(const FixedHashSeed&) = delete;
  FixedHashSeed& operator=(const FixedHashSeed&) = delete;

 private:
  bool wasRandom_;
};

// ---- SVG ----

// Three decimals, point separator whatever the locale, no "-0.000".
inline std::string Mm(double v) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  std::string text(buffer, written.ptr);
  return text == "-0.000" ? "0.000" : text;
}

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// An outline as SVG path data, its arcs as arcs. sheetPoint(x, y) gives a
// point's "x y" on a sheet whose y runs down from the outline's y up, so that
// a turn counter-clockwise on the outline stays one on the sheet: SVG's
// negative-angle direction, sweep flag 0.
template <typename SheetPoint>
std::string SvgOutlineData(const Outline& outline, const SheetPoint& sheetPoint) {
  std::string d;
  d.reserve(outline.size() * 20);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    if (i == 0) {
      d += "M " + sheetPoint(a.x, a.y);
    }
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    if (a.bulge != 0) {
      const EdgeArc arc = ArcOfEdge(a, b);
      const bool large = std::abs(arc.sweep) > kGeometryPi;
      d += " A " + Mm(arc.radius) + " " + Mm(arc.radius) + " 0 " + (large ? "1" : "0") + " " +
           (arc.sweep > 0 ? "0" : "1") + " " + sheetPoint(b.x, b.y);
    } else if (i + 1 < outline.size()) {
      d += " L " + sheetPoint(b.x, b.y);
    }
  }
  if (!outline.empty()) {
    d += " Z";
  }
  return d;
}

// "#0046aa"
inline std::string Hex(const PatternInk& ink) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const unsigned char c : {ink.red, ink.green, ink.blue}) {
    text += kDigits[c / 16];
    text += kDigits[c % 16];
  }
  return text;
}

// A line's look as the attributes of its layer.
inline std::string StrokeAttributes(const PatternStroke& stroke) {
  std::string text = "fill=\"none\" stroke=\"" + Hex(stroke.ink) + "\" stroke-width=\"" +
                     Mm(stroke.widthMm) + "\"";
  if (stroke.dashMm > 0) {
    text += " stroke-dasharray=\"" + Mm(stroke.dashMm) + " " + Mm(stroke.gapMm) + "\"";
  }
  return text;
}

// An Inkscape layer: a group with its id, label and style.
inline std::string SvgLayer(const std::string& id, const std::string& label,
                            const std::string& style, const std::string& content) {
  return "  <g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + label + "\" " +
         style + ">\n" + content + "  </g>\n";
}

// ---- DXF ----

// dxflib's own file writer flushes after every number, a system call each:
// a quarter of a million for the largest designs. This one keeps dxflib's
// formatting (its numbers come through dxfString) and collects the text.
class DxfBuffer final : public DL_WriterA {
 public:
  explicit DxfBuffer(DL_Codes::version version) : DL_WriterA("", version) {}
  void dxfInt(int gc, int value) const override { Put(gc, std::to_string(value)); }
  void dxfString(int gc, const char* value) const override { Put(gc, value); }
  void dxfString(int gc, const std::string& value) const override { Put(gc, value); }
  const std::string& Text() const { return text_; }

 private:
  // The group code right-aligned in three characters, as dxflib writes it.
  void Put(int gc, std::string_view value) const {
    text_ += gc < 10 ? "  " : gc < 100 ? " " : "";
    text_ += std::to_string(gc);
    text_ += '\n';
    text_ += value;
    text_ += '\n';
  }
  mutable std::string text_;
};

// dxflib set to write R12 into memory, with the header's units: both
// variables, so that no reader has to guess them. The header section is left
// closed; the caller writes the tables next. Null, with error set, where the
// library cannot write R12.
inline std::unique_ptr<DxfBuffer> StartR12Dxf(DL_Dxf& dxf, bool inches, std::string& error) {
  // out() is how dxflib learns which version to write. An empty name opens
  // no file.
  delete dxf.out("", DL_Codes::AC1009);
  if (dxf.getVersion() != DL_Codes::AC1009) {
    error = "the DXF library cannot write R12";
    return nullptr;
  }
  auto dw = std::make_unique<DxfBuffer>(DL_Codes::AC1009);
  dxf.writeHeader(*dw);
  dw->dxfString(9, "$INSUNITS");
  dw->dxfInt(70, inches ? 1 : 4);  // inches, millimetres
  dw->dxfString(9, "$MEASUREMENT");
  dw->dxfInt(70, inches ? 0 : 1);  // imperial, metric
  dw->sectionEnd();
  return dw;
}

struct DxfLayer {
  const char* name;
  int colour;  // AutoCAD colour index
  // The line type, and the line weight in hundredths of a millimetre (0 for
  // the reader's default), so that a print in one colour tells cut from sew.
  const char* lineType;
  int weight;
  // Written with the weight 0: the thinnest line the reader draws, as a
  // laser's software expects of a path to follow.
  bool hairline = false;
};
inline constexpr const char* kContinuous = "CONTINUOUS";
inline constexpr const char* kDashed = "DASHED";
constexpr int WeightOf(const PatternStroke& stroke) {
  return static_cast<int>(stroke.widthMm * 100 + 0.5);
}
// The pattern files' layers.
inline constexpr DxfLayer kCutLayer{"CUT", 7, kContinuous, WeightOf(kCutStroke)};
inline constexpr DxfLayer kSewLayer{"SEW", 5, kDashed, WeightOf(kSewStroke)};
inline constexpr DxfLayer kMarkLayer{"MARK", 1, kContinuous, 0};
inline constexpr DxfLayer kTextLayer{"TEXT", 3, kContinuous, 0};
// The cutter profile's layers: red cut, blue score, black engrave (colour 7,
// black on a cutter's white sheet), every line a hairline.
inline constexpr DxfLayer kCutterCutLayer{"CUT", 1, kContinuous, 0, true};
inline constexpr DxfLayer kCutterSewLayer{"SEW", 5, kContinuous, 0, true};
inline constexpr DxfLayer kCutterNotchLayer{"NOTCH", 5, kContinuous, 0, true};
inline constexpr DxfLayer kCutterGrainLayer{"GRAIN", 7, kContinuous, 0, true};
inline constexpr DxfLayer kCutterMarkLayer{"MARK", 7, kContinuous, 0, true};
inline constexpr DxfLayer kCutterTextLayer{"TEXT", 7, kContinuous, 0};
inline constexpr DxfLayer kCalibrationLayer{"CALIBRATION", 1, kContinuous, 0, true};
// The group of a layer's line weight. R12 has none of its own; readers that
// know the later versions' (LibreCAD, QCAD, AutoCAD) take it from there.
inline constexpr int kLineWeightCode = 370;

// An entity on the layer, in the layer's colour and line type.
inline DL_Attributes On(const DxfLayer& layer) {
  constexpr int kColourByLayer = 256;
  return DL_Attributes(layer.name, kColourByLayer, -1, "BYLAYER", 1.0);
}

// The TABLES section: the line types the layers use, the layers (after
// layer 0), the text style. scale: drawing units per millimetre.
inline void WriteDxfTables(DL_Dxf& dxf, DL_WriterA& dw, double scale,
                           std::initializer_list<DxfLayer> layers) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(2);
  dxf.writeLinetype(dw, DL_LinetypeData(kContinuous, "Solid line", 0, 0, 0.0));
  // The sew line's dashes as the pages draw them; a gap is a negative length.
  double dashes[2] = {kSewStroke.dashMm * scale, -kSewStroke.gapMm * scale};
  dxf.writeLinetype(dw, DL_LinetypeData(kDashed, "Dashed __ __ __", 0, 2,
                                        (kSewStroke.dashMm + kSewStroke.gapMm) * scale, dashes));
  dw.tableEnd();
  dw.tableLayers(static_cast<int>(layers.size()) + 1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, kContinuous, 1.0));
  for (const DxfLayer& layer : layers) {
    dxf.writeLayer(dw, DL_LayerData(layer.name, 0),
                   DL_Attributes("", layer.colour, -1, layer.lineType, 1.0));
    if (layer.weight > 0 || layer.hairline) {
      // Still within the layer's record, which ends at the next group 0.
      dw.dxfInt(kLineWeightCode, layer.weight);
    }
  }
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dw.sectionEnd();
}

// ---- The painter ----

// The PDF writers' resolution: 10 device units a millimetre.
inline constexpr int kPdfDpi = 254;
inline constexpr double kPointsPerInch = 72;

// A PDF writer set to one page layout. Qt keeps its former page for a size it
// cannot make, and says so only by what it then holds.
inline bool StartPdfWriter(QPdfWriter& writer, const QString& title, const QPageLayout& layout,
                           std::string& error) {
  writer.setResolution(kPdfDpi);
  writer.setCreator(QStringLiteral("Velgora"));
  writer.setTitle(title);
  if (!layout.isValid() || !writer.setPageLayout(layout) ||
      !writer.pageLayout().isEquivalentTo(layout)) {
    error = "the PDF writer refuses the page size";
    return false;
  }
  return true;
}

inline QColor Colour(const PatternInk& ink) {
  return QColor(ink.red, ink.green, ink.blue);
}

// A font whose em is heightMm in the painter's units (millimetres): Qt sizes
// fonts by the device's resolution before the painter's scale applies.
inline QFont PatternFont(const QPainter& painter, double heightMm, bool bold = false) {
  UsePatternFontFiles();
  QFont font(QString::fromLatin1(kPatternFontFamily));
  font.setStyleHint(QFont::SansSerif);
  // The font's own widths, not ones rounded to the device's pixels, which
  // Windows' font engines would do: the same text then has the same width on
  // every system.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPointSizeF(heightMm * kPointsPerInch / painter.device()->logicalDpiY());
  font.setBold(bold);
  return font;
}

inline double TextWidth(const QPainter& painter, const QFont& font, const QString& text) {
  return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
}
