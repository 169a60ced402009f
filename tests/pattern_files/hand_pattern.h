#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "pattern/pattern.h"

// A gore and its tiling built by hand, so that the files are tested apart
// from the geometry: a panel 400 mm wide and 800 mm long with a bottom arc,
// its cut line 15 mm outside, tiled on A4 portrait (printable 190 x 277 mm,
// 10 mm overlap) in 3 columns and 4 rows with tile A1 left out, and page 1
// a sheet of its own for the info block.
inline GorePattern HandPattern() {
  GorePattern p;
  const double bulge = std::tan(1.88 / 4);
  p.sewLine = {{-200, 0, bulge}, {200, 0, 0}, {120, 500, 0}, {0, 800, 0}, {-120, 500, 0}};
  p.cutLine = {{-215, 0, bulge}, {215, 0, 0},   {135, 505, 0},
               {10, 815, 0},     {-10, 815, 0}, {-135, 505, 0}};
  p.grainLine = {{0, 50}, {0, 700}};
  // 5 mm strokes 0.45 rad either side of the line, back from the tip.
  p.grainHead = {{{0, 700}, {-5 * std::sin(0.45), 700 - 5 * std::cos(0.45)}},
                 {{0, 700}, {5 * std::sin(0.45), 700 - 5 * std::cos(0.45)}}};
  p.notches = {{{160, 250}, {175, 252}}, {{-160, 250}, {-175, 252}}};
  p.labels = {{LabelKind::CentreLineLength, {10, 400}, 90, 901.6},
              {LabelKind::HemWidth, {0, 20}, 0, 400}};
  p.dCentreLineLengthMm = 901.6;
  p.dHemWidthMm = 400;
  // The bottom arc's lowest point: centre height (chord / 2) (1 - b^2) / (2 b)
  // less the radius (chord / 2) (1 + b^2) / (2 b).
  p.bounds.minX = -215;
  p.bounds.maxX = 215;
  p.bounds.minY = 215 * ((1 - bulge * bulge) - (1 + bulge * bulge)) / (2 * bulge);
  p.bounds.maxY = 815;
  p.nPanels = 8;
  return p;
}

// The sheet as printed, A4 portrait unless given.
inline PatternTiling HandTiling(const GorePattern& p, double pageWidthMm = 210,
                                double pageHeightMm = 297) {
  PatternTiling t;
  t.paper = PaperKind::A4;
  t.landscape = pageWidthMm > pageHeightMm;
  t.pageWidthMm = pageWidthMm;
  t.pageHeightMm = pageHeightMm;
  t.printableWidthMm = pageWidthMm - 2 * kPageMarginMm;
  t.printableHeightMm = pageHeightMm - 2 * kPageMarginMm;
  const double stepX = t.StepXMm();
  const double stepY = t.StepYMm();
  t.columns = static_cast<int>(std::ceil((p.bounds.maxX - p.bounds.minX) / stepX));
  t.rows = static_cast<int>(std::ceil((p.bounds.maxY - p.bounds.minY) / stepY));
  const auto label = [](int c, int r) {
    return std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
  };
  const auto printed = [&](int c, int r) {
    return c >= 0 && c < t.columns && r >= 0 && r < t.rows && !(c == 0 && r == 0);
  };
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.columns; ++c) {
      if (!printed(c, r)) {
        continue;
      }
      PatternTile tile;
      tile.column = c;
      tile.row = r;
      tile.label = label(c, r);
      tile.left = p.bounds.minX - 5 + c * stepX;
      tile.top = p.bounds.maxY + 5 - r * stepY;
      tile.rightOf = printed(c + 1, r) ? label(c + 1, r) : "";
      tile.leftOf = printed(c - 1, r) ? label(c - 1, r) : "";
      tile.above = printed(c, r - 1) ? label(c, r - 1) : "";
      tile.below = printed(c, r + 1) ? label(c, r + 1) : "";
      // Crosses in the middle of each vertical band, 20 mm from its ends.
      for (int side : {-1, 1}) {
        if (printed(c + side, r)) {
          const double x = side > 0 ? tile.left + stepX + 5 : tile.left + 5;
          tile.crosses.push_back({x, tile.top - 20});
          tile.crosses.push_back({x, tile.top - t.printableHeightMm + 20});
        }
      }
      for (int side : {-1, 1}) {
        if (printed(c, r + side)) {
          const double y = side > 0 ? tile.top - stepY - 5 : tile.top - 5;
          tile.crosses.push_back({tile.left + 20, y});
          tile.crosses.push_back({tile.left + t.printableWidthMm - 20, y});
        }
      }
      t.tiles.push_back(tile);
    }
  }
  PatternTile info;
  info.holdsPattern = false;
  info.column = -1;
  info.row = -1;
  info.left = p.bounds.maxX + t.printableWidthMm;
  info.top = p.bounds.maxY;
  t.tiles.insert(t.tiles.begin(), info);
  constexpr double kBlockCorner = kPageMarginMm + kPageBandMm;
  t.infoBlock = {kBlockCorner, kBlockCorner, kBlockCorner + kInfoBlockWidthMm,
                 kBlockCorner + kInfoBlockHeightMm};
  return t;
}
