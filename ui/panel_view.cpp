#include "ui/panel_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/constants.h"
#include "ui/drawn_points.h"

namespace {

constexpr int16_t kMostPointsWithWidthLines = 25;
// Three degrees with the program's 15-digit pi, and 3*pi/2 as 1.5 times that
// pi: the arc's chords start on the angles pi + k*pi/60 summed step by step,
// and which of them fall strictly inside the arc depends on these bits.
constexpr double kArcStep = kPi / 60;
constexpr double kThreeHalfPi = 1.5 * kPi;

// The panel's width in the coordinate system: the panel's own, unless a
// point lies beyond the side edges of the area that it gives (a profile that
// overshoots the radius); then twice that point's half-width.
double ExtentWidth(double w, double l, const std::vector<double>& px, int16_t n) {
  double farthest = 0;
  for (int16_t i = 0; i < n; ++i) {
    farthest = std::max(farthest, std::abs(px[i]));
  }
  const double side = 3 * w >= l ? w / 2 + 1 : l / 2 + 1;
  return farthest > side ? 2 * farthest : w;
}

}  // namespace

void DrawPanelView(const DesignRecord& record, PictureArea& picture) {
  const std::vector<double>& px = record.dPanelPointArrayX;
  const std::vector<double>& py = record.dPanelPointArrayY;
  const int16_t n = DrawnPoints(record.nPoints, px, py);

  const double w = record.dPanelWidth;
  const double p = record.dPanelLength;
  // A negative overhang is drawn as none: the coordinates and the centre
  // line end at the bottom edge.
  const double o = std::max(record.dOverhang, 0.0);
  const double l = o + p;

  const double extent = ExtentWidth(w, l, px, n);
  if (3 * extent >= l) {
    picture.SetCoordinates({-(extent / 2 + 1), 3 * extent * p / l + 1},
                           {extent / 2 + 1, -(3 * extent * o / l) - 1});
  } else {
    picture.SetCoordinates({-(l / 2 + 1), p + 1}, {l / 2 + 1, -o - 1});
  }

  picture.SetLineStyle(LineStyle::kDotted);
  picture.DrawLine({0, p}, {0, -o});
  picture.SetLineStyle(LineStyle::kSolid);

  DrawMirroredOutline(picture, px, py, n, record.nPoints <= kMostPointsWithWidthLines);

  if (o > 0) {
    const double ro = record.dOverhangRadius;
    const double a = record.dOverhangAngle;
    const PicturePoint centre{0, ro - o};
    picture.SetLineStyle(LineStyle::kDotted);
    picture.DrawLine(centre, {-w / 2, 0});
    picture.DrawLine(centre, {w / 2, 0});
    picture.SetLineStyle(LineStyle::kSolid);
    // From the arc's left end through the grid angles strictly inside it to
    // its right end, so that it meets both ends of the bottom edge however
    // far the grid steps overshoot them.
    const auto onArc = [&](double t) {
      return PicturePoint{ro * std::cos(t), ro * std::sin(t) + ro - o};
    };
    const double first = kThreeHalfPi - a / 2;
    const double last = kThreeHalfPi + a / 2;
    PicturePoint from = onArc(first);
    for (double t = kPi; t <= kTwoPi; t += kArcStep) {
      if (t > first && t < last) {
        const PicturePoint to = onArc(t);
        picture.DrawLine(from, to);
        from = to;
      }
    }
    // An arc without extent has no chord.
    if (first < last) {
      picture.DrawLine(from, onArc(last));
    }
  } else {
    picture.SetLineStyle(LineStyle::kSolid);
    picture.DrawLine({-w / 2, 0}, {w / 2, 0});
  }
}
