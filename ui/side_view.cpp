#include "ui/side_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/drawn_points.h"

namespace {

constexpr int16_t kMostPointsWithChords = 25;

}  // namespace

void DrawSideView(const DesignRecord& record, PictureArea& picture) {
  const std::vector<double>& x = record.dPointArrayX;
  const std::vector<double>& y = record.dPointArrayY;
  const int16_t n = DrawnPoints(record.nPoints, x, y);

  const double h = record.dHeight;
  double m = 2 * h >= record.dDiameter ? h : record.dRadius;
  // A profile can overshoot the radius (Tangent Points with very few
  // points); a point that would fall off the area sets the extent instead,
  // with the same unit to spare.
  double farthest = 0;
  for (int16_t i = 0; i < n; ++i) {
    farthest = std::max({farthest, std::abs(x[i]), y[i]});
  }
  if (farthest > m + 1) {
    m = farthest;
  }
  picture.SetCoordinates({-(m + 1), m + 1}, {m + 1, -1});

  DrawMirroredOutline(picture, x, y, n, record.nPoints <= kMostPointsWithChords);
}
