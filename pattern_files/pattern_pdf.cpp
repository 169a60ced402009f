/*
 * Turns a tiled pattern into the bytes of a PDF by giving SheetPdf the title, the page size, the
 * tile count and a callback that paints through PaintPatternPages. The callback receives its shift
 * and failure string from SheetPdf and passes the caller's cancellation on.
 */
#include <QPdfWriter>
#include <QString>
#include <optional>
#include <string>

#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/sheet_writer.h"

std::optional<QByteArray> PatternPdf(const DesignRecord& record, const GorePattern& pattern,
                                     const PatternTiling& tiling, const PatternInfo& info,
                                     std::string& error, const WriteCancel& cancelled) {
  return SheetPdf(
      QString::fromLatin1(kPatternTitle), tiling.pageWidthMm, tiling.pageHeightMm,
      tiling.tiles.size(), true,
      [&](QPdfWriter& writer, double shiftMm, std::string& failure) {
        return PaintPatternPages(writer, record, pattern, tiling, info, "the PDF writer", failure,
                                 {{}, shiftMm, cancelled});
      },
      error);
}
