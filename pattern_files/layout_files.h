// The fabric layout on paper, on screen and in files, over Qt.
//
//   PaintFabricMap: the one painter routine for the cutting map: the roll
//   with every piece, numbered, scaled to fit a page and marked "Not to
//   scale", the length to buy, the roll width and where every piece lies.
//   The window's Fabric Layout view and the PDF both draw through it.
//   FabricLayoutBytes: the PDF map (one page), or the true-size marker as SVG
//   or DXF on the pattern files' layers; WriteFileBytes writes either.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"

class QPainter;

// "3: 58.90 cm along, 47.41 cm across, turned": a piece as the map lists
// it, numbered from 1 in the layout's order.
std::string FabricPlacementText(const FabricLayout& layout, std::size_t index, PatternUnits units,
                                const NumberLocale& locale);

// Draws the cutting map on a portrait page of `paper`, the painter's unit one
// millimetre with the origin at the page's top-left corner.
void PaintFabricMap(QPainter& painter, const GorePattern& pattern, const FabricLayout& layout,
                    const PatternInfo& info, PaperSize paper);

// The largest layout file written, far above any real marker or map and
// far below what fills a machine's memory while it is made.
inline constexpr double kMaxLayoutFileBytes = 200e6;

// Nothing, or why the file of `pieces` pieces of this pattern would be
// larger than kMaxLayoutFileBytes, from the outlines' vertices alone, before
// any layout is made: the PDF map draws every piece's outline, the SVG and
// DXF markers hold it once and place it for each piece.
std::optional<std::string> LayoutFileSizeRefusal(PatternFormat format, const GorePattern& pattern,
                                                 int pieces);

// The whole file in memory: the map for a PDF (on `paper`), the marker for
// SVG and DXF. Nothing, with the reason, when a step fails or the file would
// be too large (LayoutFileSizeRefusal). Needs a QGuiApplication for the
// PDF's fonts.
std::optional<QByteArray> FabricLayoutBytes(PatternFormat format, const GorePattern& pattern,
                                            const FabricLayout& layout, const PatternInfo& info,
                                            PaperSize paper, std::string& error);
