// The cutting pattern on paper and in files, over Qt.
//
//   PaintPatternPage: the one painter routine; screen preview, printer and PDF
//   all call it with a QPainter whose unit is one millimetre.
//   PatternFileBytes: PDF (through PaintPatternPage and QPdfWriter), SVG (one
//   sheet at true size) or DXF (libdxflib), made in memory.
//   WriteFileBytes: the one road to a file, QSaveFile's: a temporary file
//   beside the target, renamed over it once complete.
//   WritePatternFile: the two in turn.
#pragma once

#include <QByteArray>
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "design/choice_names.h"
#include "design/number_locale.h"
#include "files/file_writing.h"
#include "pattern/pattern.h"
#include "pattern/pattern_units.h"

class QPagedPaintDevice;
class QPainter;

const PatternUnitsSpec& PatternUnitsOf(PatternUnits units);
// "mm" or "in"; nothing for another name.
std::optional<PatternUnits> PatternUnitsNamed(const std::string& name);

enum class PatternFormat { Pdf, Svg, Dxf };
// As --format names them, and their files' suffixes without the dot.
inline constexpr ChoiceNames<PatternFormat, 3> kPatternFormatNames{{"pdf", "svg", "dxf"}};

// What the SVG and the DXF are drawn for. Print: a plotter or a vector
// editor, every line as the pages draw it. Cutter: a laser or a vinyl
// cutter, which acts on colours: the cut line alone in pure red, one closed
// hairline path per piece; the sew line and the notches in blue (score),
// the grain line, the other marks and the labels in black (engrave), each on
// a layer of its own. The PDF is the same for both.
enum class PatternProfile { Print, Cutter };
struct PatternProfileSpec {
  PatternProfile profile;
  const char* name;  // as the command line names it
};
inline constexpr std::array<PatternProfileSpec, 2> kPatternProfiles = {{
    {PatternProfile::Print, "print"},
    {PatternProfile::Cutter, "cutter"},
}};
static_assert(InChoiceOrder(kPatternProfiles, &PatternProfileSpec::profile),
              "kPatternProfiles is in the enum's order");
inline constexpr auto kPatternProfileNames = ChoiceNamesOf<PatternProfile>(kPatternProfiles);
// "print" or "cutter"; nothing for another name.
std::optional<PatternProfile> PatternProfileNamed(const std::string& name);
// The widest kerf a cutter file compensates, in millimetres: a laser's is a
// few tenths, a blade's none.
inline constexpr double kMaxKerfMm = 1;
// The side of the cutter files' calibration square, in millimetres.
inline constexpr double kCalibrationSquareMm = 100;

// ".pdf", ".svg", ".dxf" in any case; nothing for another extension.
std::optional<PatternFormat> PatternFormatFor(const std::string& path);

// What the title block says besides the geometry.
struct PatternInfo {
  std::string algorithmCaption;  // "Tangent Points (10/99)"
  std::string date;              // as it is to be printed, e.g. "2026-12-23"
  PatternUnits units = PatternUnits::Metric;
  NumberLocale locale;
  // The SVG's and the DXF's profile. For a cutter, the cut path is moved
  // outward by half the kerf (millimetres, 0 to kMaxKerfMm), so that the
  // piece keeps its size, and a 100 mm square may stand beside the piece
  // as a path of its own to check the cutter's scale.
  PatternProfile profile = PatternProfile::Print;
  double kerfMm = 0;
  bool calibrationSquare = false;
};

// Today's date as the title block prints it, "2026-12-23"; the UTC date of
// SOURCE_DATE_EPOCH (seconds since 1970) when that is set, so that the same
// inputs give the same bytes on any day.
std::string PatternDate();

// SOURCE_DATE_EPOCH in seconds since 1970, where it is set to a whole number.
std::optional<long long> SourceDateEpoch();

// Draws page `page` (0 = page 1) of the tiling: its part of the pattern, its
// label, neighbour arrows and registration crosses; page 1 also the 100 mm
// and 4 in squares, the assembly map and the title block. The painter's
// unit is one millimetre with the origin at the sheet's top-left corner.
void PaintPatternPage(QPainter& painter, const DesignRecord& record, const GorePattern& pattern,
                      const PatternTiling& tiling, int page, const PatternInfo& info);

struct PatternPagesOptions {
  std::function<bool(int page)> wanted;  // the pages to paint (0 = page 1); empty: all
  double shiftDownMm = 0;  // moves every page's drawing down (the PDF's whole-point heights)
  WriteCancel cancelled;   // asked before every page
};

// Paints the tiling's pages on a paged device (a printer, a PDF writer) whose
// page layout is set, one device page each, in order. On failure returns
// false with what failed in `error`: "<deviceName> cannot start drawing",
// "... cannot start page 3", "... cannot finish the file", or "cancelled".
bool PaintPatternPages(QPagedPaintDevice& device, const DesignRecord& record,
                       const GorePattern& pattern, const PatternTiling& tiling,
                       const PatternInfo& info, const std::string& deviceName, std::string& error,
                       const PatternPagesOptions& options = {});

// The whole file in memory, or nothing with the reason in `error` when a
// step fails or `cancelled` says so. Needs a QGuiApplication for the PDF's
// fonts.
std::optional<QByteArray> PatternFileBytes(PatternFormat format, const DesignRecord& record,
                                           const GorePattern& pattern, const PatternTiling& tiling,
                                           const PatternInfo& info, std::string& error,
                                           const WriteCancel& cancelled = {});

// A file's name as WriteFileBytes and the design file's reader take it: the
// system's own bytes on POSIX systems, UTF-8 on Windows, whose file names are
// UTF-16 and which the road turns it back into.
std::string FileNameBytes(const QString& path);
// The name that FileNameBytes gave those bytes.
QString FileNameOf(const std::string& bytes);

// WriteFileBytes for the bytes that Qt's writers give; a template so that a
// string literal still goes to the plain one.
template <typename Bytes>
requires std::same_as<Bytes, QByteArray>
bool WriteFileBytes(const std::string& path, const Bytes& bytes, std::string& error,
                    const WriteCancel& cancelled = {}) {
  return WriteFileBytes(path,
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        error, cancelled);
}

// PatternFileBytes, then WriteFileBytes.
bool WritePatternFile(const std::string& path, PatternFormat format, const DesignRecord& record,
                      const GorePattern& pattern, const PatternTiling& tiling,
                      const PatternInfo& info, std::string& error);
