// What the layout's marker holds, in roll coordinates (millimetres, x along
// the roll, y across it), and the three formats behind FabricLayoutBytes.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "pattern_files/layout_files.h"
#include "pattern_files/pattern_style.h"

// The sheet's margin around the roll, in the SVG.
inline constexpr double kMarkerMarginMm = 10;
inline constexpr double kPieceNumberMm = 10;
// The roll's edges and its start and end lines.
inline constexpr PatternStroke kRollStroke{kGuideInk, 0.3};

struct MarkerLine {
  PatternPoint from;
  PatternPoint to;
};

struct MarkerText {
  PatternPoint at;  // the start, or the middle, of the base line
  double heightMm = 0;
  bool centred = false;
  std::string text;
};

// Every piece is the same outline: the files hold it once, in the pattern's
// own coordinates, and place it for each piece (a DXF block inserted, an SVG
// <use>), so that a file grows with the pieces and the outline's vertices,
// not with their product.
struct Marker {
  Outline cutLine;  // one piece's, in pattern coordinates
  Outline sewLine;
  std::vector<MarkerLine> pieceMarks;       // its grain arrow and notches, the same
  std::vector<FabricPlacement> placements;  // each piece: turned by its angle, moved to it
  std::vector<MarkerLine> roll;             // the two edges, the start and the end line
  std::vector<MarkerText> texts;            // the piece numbers, then the summary
};

Marker MarkerOf(const GorePattern& pattern, const FabricLayout& layout, const PatternInfo& info);

std::string FabricLayoutSvg(const GorePattern& pattern, const FabricLayout& layout,
                            const PatternInfo& info);
std::optional<std::string> FabricLayoutDxf(const GorePattern& pattern, const FabricLayout& layout,
                                           const PatternInfo& info, std::string& error);
std::optional<QByteArray> FabricLayoutPdf(const GorePattern& pattern, const FabricLayout& layout,
                                          const PatternInfo& info, PaperSize paper,
                                          std::string& error);
