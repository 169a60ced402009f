// The one sheet writer behind the pattern's and the layout's files: an SVG
// sheet (its start, its outlines with their arcs, its layers), an R12 DXF
// drawing (its start with the units and layers, outlines, lines, texts and
// blocks) and a PDF made in memory at its paper's exact size.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "pattern/pattern_geometry.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/writer_helpers.h"

class QPdfWriter;

// ---- SVG ----

// A drawing in millimetres with y up on an SVG sheet whose y runs down, one
// unit one millimetre. A turn counter-clockwise in the drawing stays one on
// the sheet: SVG's negative-angle direction, sweep flag 0.
struct SvgSheet {
  double width = 0;  // the sheet's size
  double height = 0;
  double left = 0;  // the drawing's x at the sheet's left edge
  double top = 0;   // the drawing's y at the sheet's top edge

  std::string X(double x) const { return Mm(x - left); }
  std::string Y(double y) const { return Mm(top - y); }
  // "x y"
  std::string Point(PatternPoint p) const { return X(p.x) + " " + Y(p.y); }
  // The outline as path data, its arcs as arcs.
  std::string OutlineData(const Outline& outline) const;
  // The XML declaration, the <svg> element of the sheet's size with the
  // Inkscape namespace (and XLink's for a sheet with <use>s), the title.
  std::string Start(const std::string& title, bool links = false) const;
};

inline constexpr const char* kSvgEnd = "</svg>\n";

// A line's look as the attributes of its layer.
std::string StrokeAttributes(const PatternStroke& stroke);
// A text layer's look: the ink, no stroke, the pattern's font at the label
// height.
std::string TextAttributes(const PatternInk& ink);
// An Inkscape layer: a group with its id, label and style.
std::string SvgLayer(const std::string& id, const std::string& label, const std::string& style,
                     const std::string& content);

// ---- DXF ----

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

// An R12 drawing written into memory at true size, in millimetres or inches:
// the header with its units, the tables with the layers, then the blocks and
// the entities as the caller writes them. Every point is in millimetres.
class DxfSheet {
 public:
  // Null, with error set, where the library cannot write R12.
  static std::unique_ptr<DxfSheet> Start(bool inches, std::initializer_list<DxfLayer> layers,
                                         std::string& error);
  ~DxfSheet();
  DxfSheet(const DxfSheet&) = delete;
  DxfSheet& operator=(const DxfSheet&) = delete;

  void BeginBlocks();
  void BeginBlock(const char* name);
  void EndBlock(const char* name);
  void BeginEntities();
  void EndSection();

  // A closed polyline with the outline's bulges.
  void Polyline(const Outline& outline, const DxfLayer& layer);
  void Line(PatternPoint from, PatternPoint to, const DxfLayer& layer);
  // Text whose base line starts at, or (centred) is centred on, `at`,
  // turned by angleDegrees.
  void Text(PatternPoint at, double heightMm, double angleDegrees, bool centred,
            const std::string& text, const DxfLayer& layer);
  // The block placed with its origin at `at`, turned by angleDegrees.
  void Insert(const char* block, PatternPoint at, double angleDegrees, const DxfLayer& layer);

  // Closes the entities and the file; the whole text.
  std::string Finish();

 private:
  struct Writer;
  explicit DxfSheet(std::unique_ptr<Writer> writer);
  std::unique_ptr<Writer> writer_;
};

// ---- PDF ----

// Draws every page on the writer, whose resolution is kPdfDpi and whose
// drawing sits shiftMm (millimetres) below where Qt puts its page's top;
// false, with the reason, when a step fails.
using PdfPainting = std::function<bool(QPdfWriter& writer, double shiftMm, std::string& error)>;

// A PDF of `pages` pages of one size (landscape where wider than tall) made
// in memory: the same bytes every run (a fixed hash seed, the creation date
// from SOURCE_DATE_EPOCH where set), every page's MediaBox the paper's exact
// size, and with actualSize a viewer's print dialog set to actual size.
// Nothing, with the reason, when a step of Qt's PDF writer fails.
std::optional<QByteArray> SheetPdf(const QString& title, double pageWidthMm, double pageHeightMm,
                                   std::size_t pages, bool actualSize, const PdfPainting& paint,
                                   std::string& error);

// Sets every page's MediaBox of Qt's PDF output to widthPt x heightPt in
// place. False, with the reason, unless exactly `pages` boxes were found and
// set: Qt's output is then not what this was written for.
bool SetExactMediaBoxes(QByteArray& pdf, std::size_t pages, double widthPt, double heightPt,
                        std::string& error);

// Qt's /CreationDate is its clock's; with SOURCE_DATE_EPOCH set it becomes
// that moment, in place and in the same number of bytes, so that the same
// inputs give the same file on any day.
void SetSourceDate(QByteArray& pdf);
