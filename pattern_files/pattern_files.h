// The cutting pattern on paper and in files, over Qt.
//
//   PaintPatternPage: the one painter routine; screen preview, printer and PDF
//   all call it with a QPainter whose unit is one millimetre.
//   WritePatternFile: PDF (through PaintPatternPage and QPdfWriter), SVG (one
//   sheet at true size) or DXF (libdxflib), chosen by the file's extension,
//   written to a temporary name beside the file and renamed into place.
#pragma once

#include <optional>
#include <string>

#include "design/number_locale.h"
#include "pattern/pattern.h"

class QPainter;

// Metric: the DXF in millimetres, the labels in centimetres. Inches: both in inches.
enum class PatternUnits { Metric, Inches };
enum class PatternFormat { Pdf, Svg, Dxf };

// ".pdf", ".svg", ".dxf" in any case; nothing for another extension.
std::optional<PatternFormat> PatternFormatFor(const std::string& path);

// What the title block says besides the geometry.
struct PatternInfo {
  std::string algorithmCaption;  // "Tangent Points (10/99)"
  std::string date;              // as it is to be printed, e.g. "2026-12-23"
  PatternUnits units = PatternUnits::Metric;
  NumberLocale locale;
};

// Today's date as the title block prints it, "2026-12-23"; the UTC date of
// SOURCE_DATE_EPOCH (seconds since 1970) when that is set, so that the same
// inputs give the same bytes on any day.
std::string PatternDate();

// Draws page `page` (0 = page 1) of the tiling: its part of the pattern, its
// label, neighbour arrows and registration crosses; page 1 also the 100 mm
// and 4 in squares, the assembly map and the title block. The painter's
// unit is one millimetre with the origin at the sheet's top-left corner.
void PaintPatternPage(QPainter& painter, const DesignRecord& record, const GorePattern& pattern,
                      const PatternTiling& tiling, int page, const PatternInfo& info);

// Writes the whole pattern. On failure returns false with the reason in
// `error` and leaves no file (nor a temporary one) behind. Needs a
// QGuiApplication for the PDF's fonts.
bool WritePatternFile(const std::string& path, PatternFormat format, const DesignRecord& record,
                      const GorePattern& pattern, const PatternTiling& tiling,
                      const PatternInfo& info, std::string& error);
