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

  for (auto i = static_cast<int16_t>(n - 2); i >= 0; --i) {
    picture.SetLineStyle(LineStyle::kSolid);
    picture.DrawLine({x[i + 1], y[i + 1]}, {x[i], y[i]});
    picture.DrawLine({-x[i + 1], y[i + 1]}, {-x[i], y[i]});
    if (record.nPoints <= kMostPointsWithChords) {
      picture.SetLineStyle(LineStyle::kDotted);
      picture.DrawLine({-x[i], y[i]}, {x[i], y[i]});
      picture.SetLineStyle(LineStyle::kSolid);
    }
  }
}
