/*
 * Turns a gore pattern into DXF text, as one of two drawings chosen by the profile in `info`.
 * PatternDxf starts a sheet with that drawing's layers, writes an empty block section, then opens
 * the entities and either hands over to CutterEntities or draws the print version itself, title
 * block included. Both ways end in Finish, which gives the text. Coordinates go to the sheet as
 * the pattern holds them, in millimetres with y up.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/sheet_writer.h"
#include "pattern_files/writer_helpers.h"

namespace {

constexpr double kDxfTextMm = 5;

// For a laser or a vinyl cutter: the cut path alone on its layer, every
// other kind of line on its own, no title block.
void CutterEntities(DxfSheet& out, const GorePattern& pattern, const PatternInfo& info) {
  // Half the kerf on each side: with a 0.2 mm kerf the path moves 0.1 mm outward, so the burnt
  // width falls outside the piece. The sew line is not cut through and stays where it is.
  const Outline cut = OffsetOutline(pattern.cutLine, info.kerfMm / 2);
  out.Polyline(cut, kCutterCutLayer);
  out.Polyline(pattern.sewLine, kCutterSewLayer);
  for (const PatternLine& notch : pattern.notches) {
    out.Line(notch.from, notch.to, kCutterNotchLayer);
  }
  out.Line(pattern.grainLine.from, pattern.grainLine.to, kCutterGrainLayer);
  for (const PatternLine& stroke : pattern.grainHead) {
    out.Line(stroke.from, stroke.to, kCutterGrainLayer);
  }
  for (const std::vector<PatternLine>* lines : {&pattern.centreDimension, &pattern.bottomChord}) {
    for (const PatternLine& stroke : *lines) {
      out.Line(stroke.from, stroke.to, kCutterMarkLayer);
    }
  }
  for (const PatternLabel& label : pattern.labels) {
    out.Text(label.at, kDxfTextMm, label.angleDegrees, true,
             LabelText(label, info.units, info.locale), kCutterTextLayer);
  }
  if (info.calibrationSquare) {
    // Left of the piece, level with its lowest point.
    double lowest = pattern.bounds.minY;
    double leftmost = pattern.bounds.minX;
    // The bounds are only the starting values; the moved cut path can reach past them by half the
    // kerf, so its own points are measured too.
    for (const PatternPoint& p : SampleOutline(cut, 0.001)) {
      lowest = std::min(lowest, p.y);
      leftmost = std::min(leftmost, p.x);
    }
    // The square grows away from the piece: its right side keeps the page margin from the leftmost
    // point, and its left side lies 100 mm further out.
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
  const bool cutter = info.profile == PatternProfile::Cutter;
  // Each list names the layers its drawing uses, so a new layer needs an entry here as well. The
  // calibration layer is listed even when no square is wanted.
  const std::unique_ptr<DxfSheet> sheet =
      cutter
          ? DxfSheet::Start(inches,
                            {kCutterCutLayer, kCutterSewLayer, kCutterNotchLayer, kCutterGrainLayer,
                             kCutterMarkLayer, kCutterTextLayer, kCalibrationLayer},
                            error)
          : DxfSheet::Start(inches, {kCutLayer, kSewLayer, kMarkLayer, kTextLayer}, error);
  if (!sheet) {
    return std::nullopt;
  }
  // Nothing here is inserted as a block, so the section is closed at once; in a DXF it comes
  // before the entities.
  sheet->BeginBlocks();
  sheet->EndSection();

  sheet->BeginEntities();
  DxfSheet& out = *sheet;
  if (cutter) {
    CutterEntities(out, pattern, info);
    return out.Finish();
  }
  out.Polyline(pattern.cutLine, kCutLayer);
  out.Polyline(pattern.sewLine, kSewLayer);
  out.Line(pattern.grainLine.from, pattern.grainLine.to, kMarkLayer);
  for (const PatternLine& stroke : pattern.grainHead) {
    out.Line(stroke.from, stroke.to, kMarkLayer);
  }
  for (const PatternLine& notch : pattern.notches) {
    out.Line(notch.from, notch.to, kMarkLayer);
  }
  for (const std::vector<PatternLine>* lines : {&pattern.centreDimension, &pattern.bottomChord}) {
    for (const PatternLine& stroke : *lines) {
      out.Line(stroke.from, stroke.to, kMarkLayer);
    }
  }
  constexpr double kTextMm = kDxfTextMm;
  for (const PatternLabel& label : pattern.labels) {
    out.Text(label.at, kTextMm, label.angleDegrees, true, LabelText(label, info.units, info.locale),
             kTextLayer);
  }
  // The title block above the pattern's top-left corner.
  double y = pattern.bounds.maxY + (TitleLines(record, pattern, info).size() + 1) * kTextMm * 1.5;
  // Lines step down 7.5 mm each. With six lines the first base line is 52.5 mm above the pattern
  // and the last 15 mm, so the block grows upward, away from the piece.
  for (const std::string& line : TitleLines(record, pattern, info)) {
    out.Text({pattern.bounds.minX, y}, kTextMm, 0, false, line, kTextLayer);
    y -= kTextMm * 1.5;
  }
  return out.Finish();
}
