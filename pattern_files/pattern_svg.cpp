#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/sheet_writer.h"
#include "pattern_files/writer_helpers.h"

namespace {

constexpr double kTitleLineMm = 5;

// The sheet around `area`, in pattern coordinates.
SvgSheet SheetAround(const MmRect& area) {
  return {area.Width(), area.Height(), area.minX, area.maxY};
}

std::string LineData(const PatternLine& line, const SvgSheet& sheet) {
  return "M " + sheet.Point(line.from) + " L " + sheet.Point(line.to);
}

std::string LinesData(const std::vector<PatternLine>& lines, const SvgSheet& sheet) {
  std::string d;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Piece by piece: GCC 12 warns falsely about "" + a string in Release.
    if (i > 0) {
      d += ' ';
    }
    d += LineData(lines[i], sheet);
  }
  return d;
}

// The grain line and its heads.
std::vector<PatternLine> GrainLines(const GorePattern& pattern) {
  std::vector<PatternLine> grain = {pattern.grainLine};
  grain.insert(grain.end(), pattern.grainHead.begin(), pattern.grainHead.end());
  return grain;
}

std::string PathElement(const std::string& d) {
  return d.empty() ? std::string() : "    <path d=\"" + d + "\"/>\n";
}

// The outline's box, arcs by their sampled points.
MmRect OutlineBox(const Outline& outline) {
  MmRect box{outline.front().x, outline.front().y, outline.front().x, outline.front().y};
  for (const PatternPoint& p : SampleOutline(outline, 0.001)) {
    box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
           std::max(box.maxY, p.y)};
  }
  return box;
}

// For a laser or a vinyl cutter: each kind of line on its layer in the
// colour the cutter's software acts on, the cut layer nothing but the one
// closed cut path; no title block or legend, which a cutter would burn.
// The pattern's labels as SVG text elements, each turned with its line.
std::string LabelsText(const GorePattern& pattern, const PatternInfo& info, const SvgSheet& sheet) {
  std::string text;
  for (const PatternLabel& label : pattern.labels) {
    const std::string x = sheet.X(label.at.x);
    const std::string y = sheet.Y(label.at.y);
    text += "    <text x=\"" + x + "\" y=\"" + y + "\" text-anchor=\"middle\"";
    if (label.angleDegrees != 0) {
      text += " transform=\"rotate(" + Mm(-label.angleDegrees) + " " + x + " " + y + ")\"";
    }
    // Appended piece by piece: GCC 12 warns falsely about ">" + a string.
    text += '>';
    text += Escaped(LabelText(label, info.units, info.locale));
    text += "</text>\n";
  }
  return text;
}

std::string CutterSvg(const GorePattern& pattern, const PatternInfo& info) {
  const Outline cut = OffsetOutline(pattern.cutLine, info.kerfMm / 2);
  MmRect box = cut.empty() ? pattern.bounds : OutlineBox(cut);
  const double squareColumn = info.calibrationSquare ? kCalibrationSquareMm + kPageMarginMm : 0;
  box.maxY = std::max(box.maxY, box.minY + (info.calibrationSquare ? kCalibrationSquareMm : 0));
  const SvgSheet sheet =
      SheetAround({box.minX - kPageMarginMm - squareColumn, box.minY - kPageMarginMm,
                   box.maxX + kPageMarginMm, box.maxY + kPageMarginMm});
  const std::vector<PatternLine> grain = GrainLines(pattern);

  const std::string text = LabelsText(pattern, info, sheet);

  std::string svg;
  svg.reserve((cut.size() + pattern.sewLine.size()) * 24 + 4096);
  svg += sheet.Start(kPatternTitle);
  svg += SvgLayer("cut", "Cut", StrokeAttributes(kCutterCutStroke),
                  PathElement(sheet.OutlineData(cut)));
  svg += SvgLayer("sew", "Sew (score)", StrokeAttributes(kCutterScoreStroke),
                  PathElement(sheet.OutlineData(pattern.sewLine)));
  svg += SvgLayer("notches", "Notches (score)", StrokeAttributes(kCutterScoreStroke),
                  PathElement(LinesData(pattern.notches, sheet)));
  svg += SvgLayer("grain", "Grain (engrave)", StrokeAttributes(kCutterEngraveStroke),
                  PathElement(LinesData(grain, sheet)));
  svg += SvgLayer("marks", "Marks (engrave)", StrokeAttributes(kCutterEngraveStroke),
                  PathElement(LinesData(pattern.centreDimension, sheet) + " " +
                              LinesData(pattern.bottomChord, sheet)));
  svg += SvgLayer("text", "Text (engrave)", TextAttributes(kCutterEngraveInk), text);
  if (info.calibrationSquare) {
    // Beside the piece, level with its lowest point: cut it and measure it.
    const double left = box.minX - kPageMarginMm - kCalibrationSquareMm;
    const double bottom = box.minY;
    const Outline square = {{{left, bottom}},
                            {{left + kCalibrationSquareMm, bottom}},
                            {{left + kCalibrationSquareMm, bottom + kCalibrationSquareMm}},
                            {{left, bottom + kCalibrationSquareMm}}};
    svg += SvgLayer("calibration", "Calibration 100 mm", StrokeAttributes(kCutterCutStroke),
                    PathElement(sheet.OutlineData(square)));
  }
  svg += kSvgEnd;
  return svg;
}

}  // namespace

std::string PatternSvg(const DesignRecord& record, const GorePattern& pattern,
                       const PatternInfo& info) {
  if (info.profile == PatternProfile::Cutter) {
    return CutterSvg(pattern, info);
  }
  const MmRect& box = pattern.bounds;
  const std::vector<std::string> titleLines = TitleLines(record, pattern, info);
  std::vector<std::string> legend;
  for (const LegendEntry& entry : LegendEntries(pattern)) {
    if (*entry.look != 0) {
      legend.emplace_back(entry.look);
    }
  }
  // The text column: the title block, a line's space, the legend.
  const double textHeight =
      kLabelTextMm + kTitleLineMm * static_cast<double>(titleLines.size() + 1 + legend.size());
  const double height = std::max(box.Height(), textHeight);
  const SvgSheet sheet =
      SheetAround({box.minX - kPageMarginMm - kSvgTextColumnMm, box.maxY - height - kPageMarginMm,
                   box.maxX + kPageMarginMm, box.maxY + kPageMarginMm});

  const std::vector<PatternLine> grain = GrainLines(pattern);
  std::string marks = PathElement(LinesData(grain, sheet));
  for (const std::vector<PatternLine>* lines :
       {&pattern.notches, &pattern.centreDimension, &pattern.bottomChord}) {
    marks += PathElement(LinesData(*lines, sheet));
  }

  std::string text = LabelsText(pattern, info, sheet);
  // The title block and the legend in the column left of the pattern.
  double lineY = kPageMarginMm + kLabelTextMm;
  const auto line = [&](const std::string& words) {
    text += "    <text x=\"" + Mm(kPageMarginMm) + "\" y=\"" + Mm(lineY) + "\">" + Escaped(words) +
            "</text>\n";
    lineY += kTitleLineMm;
  };
  for (const std::string& words : titleLines) {
    line(words);
  }
  lineY += kTitleLineMm;
  for (const std::string& words : legend) {
    line(words);
  }

  std::string svg;
  svg.reserve((pattern.cutLine.size() + pattern.sewLine.size()) * 24 + 4096);
  svg += sheet.Start(kPatternTitle);
  svg += SvgLayer("cut", "Cut", StrokeAttributes(kCutStroke),
                  "    <path d=\"" + sheet.OutlineData(pattern.cutLine) + "\"/>\n");
  svg += SvgLayer("sew", "Sew", StrokeAttributes(kSewStroke),
                  "    <path d=\"" + sheet.OutlineData(pattern.sewLine) + "\"/>\n");
  svg += SvgLayer("marks", "Marks", StrokeAttributes(kMarkStroke), marks);
  svg += SvgLayer("text", "Text", TextAttributes(kPatternInk), text);
  svg += kSvgEnd;
  return svg;
}
