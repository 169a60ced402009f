#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/writer_helpers.h"

namespace {

class DxfOut {
 public:
  DxfOut(DL_Dxf& dxf, DL_WriterA& dw, double scale) : dxf_(dxf), dw_(dw), scale_(scale) {}

  void Polyline(const Outline& outline, const DxfLayer& layer) {
    // Flag 1: closed.
    dxf_.writePolyline(dw_, DL_PolylineData(static_cast<int>(outline.size()), 0, 0, 1), On(layer));
    for (const OutlineVertex& v : outline) {
      dxf_.writeVertex(dw_, DL_VertexData(v.x * scale_, v.y * scale_, 0, v.bulge));
    }
    dxf_.writePolylineEnd(dw_);
  }

  void Line(double x1, double y1, double x2, double y2, const DxfLayer& layer) {
    dxf_.writeLine(dw_, DL_LineData(x1 * scale_, y1 * scale_, 0, x2 * scale_, y2 * scale_, 0),
                   On(layer));
  }
  void Line(const PatternLine& line, const DxfLayer& layer) {
    Line(line.from.x, line.from.y, line.to.x, line.to.y, layer);
  }

  // Text whose base line is centred on (x, y), turned by angle degrees.
  void Text(double x, double y, double heightMm, double angleDegrees, bool centred,
            const std::string& text, const DxfLayer& layer = kTextLayer) {
    // Horizontal justification 1 (centre) places the text by its second point.
    const double px = x * scale_;
    const double py = y * scale_;
    dxf_.writeText(dw_,
                   DL_TextData(px, py, 0, px, py, 0, heightMm * scale_, 1, 0, centred ? 1 : 0, 0,
                               text, "STANDARD", angleDegrees * kGeometryPi / 180),
                   On(layer));
  }

 private:
  DL_Dxf& dxf_;
  DL_WriterA& dw_;
  double scale_;
};

constexpr double kDxfTextMm = 5;

// For a laser or a vinyl cutter: the cut path alone on its layer, every
// other kind of line on its own, no title block.
void CutterEntities(DxfOut& out, const GorePattern& pattern, const PatternInfo& info) {
  const Outline cut = OffsetOutline(pattern.cutLine, info.kerfMm / 2);
  out.Polyline(cut, kCutterCutLayer);
  out.Polyline(pattern.sewLine, kCutterSewLayer);
  for (const PatternLine& notch : pattern.notches) {
    out.Line(notch, kCutterNotchLayer);
  }
  out.Line(pattern.grainLine, kCutterGrainLayer);
  for (const PatternLine& stroke : pattern.grainHead) {
    out.Line(stroke, kCutterGrainLayer);
  }
  for (const std::vector<PatternLine>* lines : {&pattern.centreDimension, &pattern.bottomChord}) {
    for (const PatternLine& stroke : *lines) {
      out.Line(stroke, kCutterMarkLayer);
    }
  }
  for (const PatternLabel& label : pattern.labels) {
    out.Text(label.at.x, label.at.y, kDxfTextMm, label.angleDegrees, true,
             LabelText(label, info.units, info.locale), kCutterTextLayer);
  }
  if (info.calibrationSquare) {
    // Left of the piece, level with its lowest point.
    double lowest = pattern.bounds.minY;
    double leftmost = pattern.bounds.minX;
    for (const PatternPoint& p : SampleOutline(cut, 0.001)) {
      lowest = std::min(lowest, p.y);
      leftmost = std::min(leftmost, p.x);
    }
    const double right = leftmost - kPageMarginMm;
    const double left = right - kCalibrationSquareMm;
    out.Polyline({{{left, lowest}},
                  {{right, lowest}},
                  {{right, lowest + kCalibrationSquareMm}},
                  {{left, lowest + kCalibrationSquareMm}}},
                 kCalibrationLayer);
  }
}

}  // namespace

std::optional<std::string> PatternDxf(const DesignRecord& record, const GorePattern& pattern,
                                      const PatternInfo& info, std::string& error) {
  const bool inches = info.units == PatternUnits::Inches;
  DL_Dxf dxf;
  const std::unique_ptr<DxfBuffer> dw = StartR12Dxf(dxf, inches, error);
  if (!dw) {
    return std::nullopt;
  }
  const bool cutter = info.profile == PatternProfile::Cutter;
  if (cutter) {
    WriteDxfTables(dxf, *dw, inches ? 1 / kMmPerInch : 1,
                   {kCutterCutLayer, kCutterSewLayer, kCutterNotchLayer, kCutterGrainLayer,
                    kCutterMarkLayer, kCutterTextLayer, kCalibrationLayer});
  } else {
    WriteDxfTables(dxf, *dw, inches ? 1 / kMmPerInch : 1,
                   {kCutLayer, kSewLayer, kMarkLayer, kTextLayer});
  }
  dw->sectionBlocks();
  dw->sectionEnd();

  dw->sectionEntities();
  DxfOut out(dxf, *dw, inches ? 1 / kMmPerInch : 1);
  if (cutter) {
    CutterEntities(out, pattern, info);
    dw->sectionEnd();
    dw->dxfEOF();
    return dw->Text();
  }
  out.Polyline(pattern.cutLine, kCutLayer);
  out.Polyline(pattern.sewLine, kSewLayer);
  out.Line(pattern.grainLine, kMarkLayer);
  for (const PatternLine& stroke : pattern.grainHead) {
    out.Line(stroke, kMarkLayer);
  }
  for (const PatternLine& notch : pattern.notches) {
    out.Line(notch, kMarkLayer);
  }
  for (const std::vector<PatternLine>* lines : {&pattern.centreDimension, &pattern.bottomChord}) {
    for (const PatternLine& stroke : *lines) {
      out.Line(stroke, kMarkLayer);
    }
  }
  constexpr double kTextMm = kDxfTextMm;
  for (const PatternLabel& label : pattern.labels) {
    out.Text(label.at.x, label.at.y, kTextMm, label.angleDegrees, true,
             LabelText(label, info.units, info.locale));
  }
  // The title block above the pattern's top-left corner.
  double y = pattern.bounds.maxY + (TitleLines(record, pattern, info).size() + 1) * kTextMm * 1.5;
  for (const std::string& line : TitleLines(record, pattern, info)) {
    out.Text(pattern.bounds.minX, y, kTextMm, 0, false, line);
    y -= kTextMm * 1.5;
  }
  dw->sectionEnd();
  dw->dxfEOF();
  return dw->Text();
}
