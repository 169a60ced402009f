#include "ui/panel_view.h"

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

}  // namespace

void DrawPanelView(const DesignRecord& record, PictureArea& picture) {
  const double w = record.dPanelWidth;
  const double p = record.dPanelLength;
  const double o = record.dOverhang;
  const double l = o + p;

  if (3 * w >= l) {
    picture.SetCoordinates({-(w / 2 + 1), 3 * w * p / l + 1}, {w / 2 + 1, -(3 * w * o / l) - 1});
  } else {
    picture.SetCoordinates({-(l / 2 + 1), p + 1}, {l / 2 + 1, -o - 1});
  }

  picture.SetLineStyle(LineStyle::kDotted);
  picture.DrawLine({0, p}, {0, -o});
  picture.SetLineStyle(LineStyle::kSolid);

  const std::vector<double>& px = record.dPanelPointArrayX;
  const std::vector<double>& py = record.dPanelPointArrayY;
  const int16_t n = DrawnPoints(record.nPoints, px, py);
  for (auto i = static_cast<int16_t>(n - 2); i >= 0; --i) {
    picture.SetLineStyle(LineStyle::kSolid);
    picture.DrawLine({px[i + 1], py[i + 1]}, {px[i], py[i]});
    picture.DrawLine({-px[i + 1], py[i + 1]}, {-px[i], py[i]});
    if (record.nPoints <= kMostPointsWithWidthLines) {
      picture.SetLineStyle(LineStyle::kDotted);
      picture.DrawLine({-px[i], py[i]}, {px[i], py[i]});
      picture.SetLineStyle(LineStyle::kSolid);
    }
  }

  if (o > 0) {
    const double ro = record.dOverhangRadius;
    const double a = record.dOverhangAngle;
    const PicturePoint centre{0, ro - o};
    picture.SetLineStyle(LineStyle::kDotted);
    picture.DrawLine(centre, {-w / 2, 0});
    picture.DrawLine(centre, {w / 2, 0});
    picture.SetLineStyle(LineStyle::kSolid);
    for (double t = kPi; t <= kTwoPi; t += kArcStep) {
      if (t > kThreeHalfPi - a / 2 && t < kThreeHalfPi + a / 2) {
        picture.DrawLine({ro * std::cos(t), ro * std::sin(t) + ro - o},
                         {ro * std::cos(t + kArcStep), ro * std::sin(t + kArcStep) + ro - o});
      }
    }
  } else {
    picture.SetLineStyle(LineStyle::kSolid);
    picture.DrawLine({-w / 2, 0}, {w / 2, 0});
  }
}
