/*
 * Computes the flat panel's dimensions and areas. CalcPanelPoint needs dPanelLength, and
 * CalcPanelArea sums the half-widths it mapped. CalcOverhangArc must run before CalcOverhangArea,
 * which reads its radius and angle.
 */
#include "engine/panel_geometry.h"

#include <cmath>

#include "design/constants.h"

double CalcPanelLength(double radius, double height) {
  const double r = radius;
  const double h = height;
  // A circle comes out exact: r = h = 1 gives (6 - 4) * pi / 4 = pi / 2.
  return (3 * (r + h) - std::sqrt((3 * h + r) * (3 * r + h))) * kPi / 4;
}

void CalcPanelPoint(const DesignRecord& record, int16_t n, double x, double /*y*/, double& panelX,
                    double& panelY) {
  panelY = (static_cast<double>(n) * record.dPanelLength) / static_cast<double>(record.nPoints - 1);
  panelX = (x * kPi) / static_cast<double>(record.nPanels);
}

double ArcSin(double x) {
  return std::atan(x / std::sqrt((-x * x) + 1));
}

void CalcOverhangArc(DesignRecord& record) {
  const double w = record.dPanelWidth;
  const double o = record.dOverhang;
  // Circle through both ends of chord w with rise o: w = 8, o = 2 give (8 + 2) / 2 = 5.
  const double radius = ((w * w) / (o * 4) + o) / 2;
  record.dOverhangRadius = radius;
  const double argument = w / (radius + radius);
  if (argument >= 1) {
    // An overhang within rounding of half the panel width: the arcsine has no
    // value here, and the arc's limit is the half circle through both ends.
    record.dOverhangRadius = o;
    record.dOverhangAngle = kPi;
    return;
  }
  record.dOverhangAngle = 2 * ArcSin(argument);
}

void CalcOverhangArea(DesignRecord& record) {
  const double r = record.dOverhangRadius;
  // Sector minus the triangle under the chord; in the half-circle case r equals o, so the triangle
  // vanishes.
  record.dOverhangSurfaceArea =
      ((r * r * record.dOverhangAngle) - ((r - record.dOverhang) * record.dPanelWidth)) / 2;
}

void CalcPanelArea(DesignRecord& record) {
  record.dPanelSurfaceArea = 0;
  const int16_t last = static_cast<int16_t>(record.nPoints - 1);
  for (int16_t i = 1; i <= last; ++i) {
    const double step = record.dPanelLength / static_cast<double>(record.nPoints - 1);
    // Two half-widths add up to the strip's mean full width, so the trapezoid needs no halving.
    const double term = (record.dPanelPointArrayX[i] + record.dPanelPointArrayX[i - 1]) * step;
    record.dPanelSurfaceArea = term + record.dPanelSurfaceArea;
  }
}
