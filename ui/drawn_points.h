#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/picture_area.h"

// The points a drawing may read: nPoints, but never beyond the arrays, which
// a record that was never generated into does not fill.
inline int16_t DrawnPoints(int16_t nPoints, const std::vector<double>& x,
                           const std::vector<double>& y) {
  const auto available = static_cast<int16_t>(std::min<std::size_t>({x.size(), y.size(), 32767}));
  return std::min(nPoints, available);
}

// The profile's outline as both drawings draw it: from the last of n points
// down to the first, each point joined to the next on both sides of the axis
// in solid lines and, with crossLines, a dotted line from each point but the
// last to its mirror image. Leaves the line style solid.
inline void DrawMirroredOutline(PictureArea& picture, const std::vector<double>& x,
                                const std::vector<double>& y, int16_t n, bool crossLines) {
  for (auto i = static_cast<int16_t>(n - 2); i >= 0; --i) {
    picture.SetLineStyle(LineStyle::kSolid);
    picture.DrawLine({x[i + 1], y[i + 1]}, {x[i], y[i]});
    picture.DrawLine({-x[i + 1], y[i + 1]}, {-x[i], y[i]});
    if (crossLines) {
      picture.SetLineStyle(LineStyle::kDotted);
      picture.DrawLine({-x[i], y[i]}, {x[i], y[i]});
      picture.SetLineStyle(LineStyle::kSolid);
    }
  }
}
