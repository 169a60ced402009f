// The fabric layout as an R12 drawing at true size, on the pattern files'
// layers and one of its own for the roll.
#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>

#include <memory>
#include <string>

#include "pattern_files/layout_writers.h"
#include "pattern_files/writer_helpers.h"

namespace {

constexpr DxfLayer kRollLayer{"ROLL", 8, kContinuous, 0};
const char* const kPieceBlock = "PIECE";

}  // namespace

std::optional<std::string> FabricLayoutDxf(const GorePattern& pattern, const FabricLayout& layout,
                                           const PatternInfo& info, std::string& error) {
  const bool inches = info.units == PatternUnits::Inches;
  const double scale = inches ? 1 / kMmPerInch : 1;
  DL_Dxf dxf;
  const std::unique_ptr<DxfBuffer> dw = StartR12Dxf(dxf, inches, error);
  if (!dw) {
    return std::nullopt;
  }

  // The pattern file's layers as it defines them, and the roll's.
  WriteDxfTables(dxf, *dw, scale, {kRollLayer, kCutLayer, kSewLayer, kMarkLayer, kTextLayer});
  const Marker marker = MarkerOf(pattern, layout, info);
  const auto line = [&](const MarkerLine& l, const DxfLayer& layer) {
    dxf.writeLine(
        *dw, DL_LineData(l.from.x * scale, l.from.y * scale, 0, l.to.x * scale, l.to.y * scale, 0),
        On(layer));
  };
  const auto polyline = [&](const Outline& outline, const DxfLayer& layer) {
    dxf.writePolyline(*dw, DL_PolylineData(static_cast<int>(outline.size()), 0, 0, 1), On(layer));
    for (const OutlineVertex& v : outline) {
      dxf.writeVertex(*dw, DL_VertexData(v.x * scale, v.y * scale, 0, v.bulge));
    }
    dxf.writePolylineEnd(*dw);
  };
  // One piece, in its own coordinates, each line on its layer; every piece
  // inserts it where it lies, turned by its angle.
  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData(kPieceBlock, 0, 0, 0, 0));
  polyline(marker.cutLine, kCutLayer);
  polyline(marker.sewLine, kSewLayer);
  for (const MarkerLine& l : marker.pieceMarks) {
    line(l, kMarkLayer);
  }
  dxf.writeEndBlock(*dw, kPieceBlock);
  dw->sectionEnd();

  dw->sectionEntities();
  for (const MarkerLine& l : marker.roll) {
    line(l, kRollLayer);
  }
  for (const FabricPlacement& p : marker.placements) {
    dxf.writeInsert(*dw,
                    DL_InsertData(kPieceBlock, p.alongMm * scale, p.acrossMm * scale, 0, 1, 1, 1,
                                  p.angleDegrees, 1, 1, 0, 0),
                    On(kCutLayer));
  }
  for (const MarkerText& t : marker.texts) {
    const double x = t.at.x * scale;
    const double y = t.at.y * scale;
    dxf.writeText(*dw,
                  DL_TextData(x, y, 0, x, y, 0, t.heightMm * scale, 1, 0, t.centred ? 1 : 0, 0,
                              t.text, "STANDARD", 0),
                  On(kTextLayer));
  }
  dw->sectionEnd();
  dw->dxfEOF();
  return dw->Text();
}
