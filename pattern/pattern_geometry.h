// Plane geometry shared by the pattern's outline, offset and tiling. Internal
// to pattern/; the tests use it to check the outlines independently.
#pragma once

#include <cmath>

#include "pattern/pattern.h"

inline PatternPoint operator+(PatternPoint a, PatternPoint b) {
  return {a.x + b.x, a.y + b.y};
}
inline PatternPoint operator-(PatternPoint a, PatternPoint b) {
  return {a.x - b.x, a.y - b.y};
}
inline PatternPoint operator*(double k, PatternPoint a) {
  return {k * a.x, k * a.y};
}
inline bool operator==(PatternPoint a, PatternPoint b) {
  return a.x == b.x && a.y == b.y;
}
inline double Dot(PatternPoint a, PatternPoint b) {
  return a.x * b.x + a.y * b.y;
}
inline double Cross(PatternPoint a, PatternPoint b) {
  return a.x * b.y - a.y * b.x;
}
inline double Length(PatternPoint a) {
  // Lengths here stay far from overflow; hypot would cost several times more.
  return std::sqrt(a.x * a.x + a.y * a.y);
}
// The outward normal of an edge running along unit direction d of a
// counter-clockwise outline: d turned clockwise.
inline PatternPoint OutwardNormal(PatternPoint d) {
  return {d.y, -d.x};
}

// The circle of an arc edge given by its ends and bulge (DXF's convention).
struct ArcCircle {
  PatternPoint centre;
  double radius = 0;
  double angle = 0;  // included angle, signed like the bulge
};

inline ArcCircle ArcCircleOf(PatternPoint from, PatternPoint to, double bulge) {
  const PatternPoint chord = to - from;
  const double c = Length(chord);
  const PatternPoint mid = 0.5 * (from + to);
  const PatternPoint left{-chord.y / c, chord.x / c};
  // Distance from the chord's middle to the centre, to the chord's left for
  // a positive value; (1 - b^2) as a product keeps a near half circle exact.
  const double d = (c / 2) * ((1 - bulge) * (1 + bulge)) / (2 * bulge);
  ArcCircle arc;
  arc.centre = mid + d * left;
  arc.radius = (c / 2) * (1 + bulge * bulge) / (2 * std::fabs(bulge));
  arc.angle = 4 * std::atan(bulge);
  return arc;
}
