/*
 * Turns a vent diameter into the height and half-width at which the panel is cut, converting the
 * record's centimetres to millimetres, and measures the canopy's widest diameter by the inverse
 * formula.
 */
#include "pattern/vent_cut.h"

#include <algorithm>

#include "design/constants.h"

double VentHalfWidthMm(const DesignRecord& record, double ventDiameterMm) {
  return kPi * (ventDiameterMm / 2) / static_cast<double>(record.nPanels);
}

std::optional<VentCut> FindVentCut(const DesignRecord& record, double ventDiameterMm) {
  const double half = VentHalfWidthMm(record, ventDiameterMm);
  const auto& xs = record.dPanelPointArrayX;
  const auto& ys = record.dPanelPointArrayY;
  // Negated so that a NaN half-width is refused too.
  if (!(half > 0) || record.nPoints < 2) {
    return std::nullopt;
  }
  for (int i = record.nPoints - 2; i >= 0; --i) {
    const double x = xs[i] * kMmPerCm;
    if (x < half) {
      continue;
    }
    VentCut cut;
    cut.below = static_cast<int16_t>(i);
    const double y = ys[i] * kMmPerCm;
    if (x == half) {
      cut.right = {half, y};
    } else {
      const double xAbove = xs[i + 1] * kMmPerCm;
      const double yAbove = ys[i + 1] * kMmPerCm;
      // With x 30, xAbove 10 and half 15, t is 15 / 20 = 0.75, three quarters of the way up to the
      // point above.
      const double t = (x - half) / (x - xAbove);
      cut.right = {half, y + t * (yAbove - y)};
    }
    if (!(cut.right.y > 0)) {
      return std::nullopt;
    }
    return cut;
  }
  return std::nullopt;
}

double WidestDiameter(const DesignRecord& record) {
  double widest = 0;
  // The last point is left out; with fewer than two points the result is 0.
  for (int i = 0; i + 1 < record.nPoints; ++i) {
    widest = std::max(widest, record.dPanelPointArrayX[i]);
  }
  return 2 * widest * static_cast<double>(record.nPanels) / kPi;
}
