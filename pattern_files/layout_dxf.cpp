// The fabric layout as an R12 drawing at true size, on the pattern files'
// layers and one of its own for the roll.
#include <memory>
#include <string>

#include "pattern_files/layout_writers.h"
#include "pattern_files/sheet_writer.h"

namespace {

constexpr DxfLayer kRollLayer{"ROLL", 8, kContinuous, 0};
const char* const kPieceBlock = "PIECE";

}  // namespace

std::optional<std::string> FabricLayoutDxf(const GorePattern& pattern, const FabricLayout& layout,
                                           const PatternInfo& info, std::string& error) {
  // The pattern file's layers as it defines them, and the roll's.
  const std::unique_ptr<DxfSheet> sheet =
      DxfSheet::Start(info.units == PatternUnits::Inches,
                      {kRollLayer, kCutLayer, kSewLayer, kMarkLayer, kTextLayer}, error);
  if (!sheet) {
    return std::nullopt;
  }
  const Marker marker = MarkerOf(pattern, layout, info);
  // One piece, in its own coordinates, each line on its layer; every piece
  // inserts it where it lies, turned by its angle.
  sheet->BeginBlocks();
  sheet->BeginBlock(kPieceBlock);
  sheet->Polyline(marker.cutLine, kCutLayer);
  sheet->Polyline(marker.sewLine, kSewLayer);
  for (const MarkerLine& l : marker.pieceMarks) {
    sheet->Line(l.from, l.to, kMarkLayer);
  }
  sheet->EndBlock(kPieceBlock);
  sheet->EndSection();

  sheet->BeginEntities();
  for (const MarkerLine& l : marker.roll) {
    sheet->Line(l.from, l.to, kRollLayer);
  }
  for (const FabricPlacement& p : marker.placements) {
    sheet->Insert(kPieceBlock, {p.alongMm, p.acrossMm}, p.angleDegrees, kCutLayer);
  }
  for (const MarkerText& t : marker.texts) {
    sheet->Text(t.at, t.heightMm, 0, t.centred, t.text, kTextLayer);
  }
  return sheet->Finish();
}
