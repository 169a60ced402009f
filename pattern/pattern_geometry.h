// Plane geometry of the pattern's outlines, in millimetres: points,
// rectangles and the one test of a segment against a rectangle, outlines
// whose edges may be arcs (DXF's bulges), the circle of an arc edge and the
// one sampler that turns arcs into chords. Shared by the pattern's offset and
// tiling, the fabric layout, the painter and the file writers, and the tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// pi to the last bit of a double. The design record keeps the original
// program's 15-digit kPi, which its numbers are checked against; the pattern's
// own geometry (arc angles, the sampler, the files' arcs) has no such past.
inline constexpr double kGeometryPi = 3.14159265358979323846;

struct PatternPoint {
  double x = 0;
  double y = 0;
};

// One vertex of a closed outline. bulge describes the edge from this vertex to
// the next one, as DXF does: 0 for a straight edge, otherwise tan(a / 4) for
// an arc of included angle a, positive when the arc turns counter-clockwise.
struct OutlineVertex : PatternPoint {
  double bulge = 0;
};

// A closed outline, counter-clockwise, its last vertex joined to its first.
using Outline = std::vector<OutlineVertex>;

inline PatternPoint operator+(PatternPoint a, PatternPoint b) {
  return {a.x + b.x, a.y + b.y};
}
inline PatternPoint operator-(PatternPoint a, PatternPoint b) {
  return {a.x - b.x, a.y - b.y};
}
inline PatternPoint operator-(PatternPoint a) {
  return {-a.x, -a.y};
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

// An axis-aligned rectangle by its lowest and highest x and y: the one form
// for a pattern's bounding box (y up) and a place on a page (y down, where
// minY is the top edge).
struct MmRect {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
  // Edges belong to the rectangle: a point on one is contained, and two
  // rectangles that share no more than an edge or a corner intersect.
  bool Contains(PatternPoint p) const {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
  }
  bool Intersects(const MmRect& r) const {
    return r.maxX >= minX && r.minX <= maxX && r.maxY >= minY && r.minY <= maxY;
  }
};

// The smallest rectangle that holds the segment a-b.
inline MmRect BoxOf(PatternPoint a, PatternPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether the segment a-b has a point in the rectangle, edges included; a
// segment of no length is the point a. Liang-Barsky: the part of the segment
// left after each of the rectangle's four half-planes cuts it.
inline bool SegmentTouches(PatternPoint a, PatternPoint b, const MmRect& r) {
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.minX, r.maxX - a.x, a.y - r.minY, r.maxY - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) {
        return false;  // parallel to the edge, outside it
      }
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) {
      return false;
    }
  }
  return true;
}

// The circle of an arc edge, given by its ends and bulge (not 0, and the ends
// apart).
struct EdgeArc {
  PatternPoint centre;
  double radius = 0;
  double startAngle = 0;  // of the first end, radians counter-clockwise from the x axis
  double sweep = 0;       // the included angle, signed like the bulge
};

inline EdgeArc ArcOfEdge(PatternPoint from, PatternPoint to, double bulge) {
  const PatternPoint chord = to - from;
  const double c = Length(chord);
  const PatternPoint mid = 0.5 * (from + to);
  const PatternPoint left{-chord.y / c, chord.x / c};
  // Distance from the chord's middle to the centre, to the chord's left for
  // a positive value: (c / 2) cot(sweep / 2) = (c / 2) (1 - b^2) / (2 b);
  // (1 - b^2) as a product keeps a near half circle exact.
  const double d = (c / 2) * ((1 - bulge) * (1 + bulge)) / (2 * bulge);
  EdgeArc arc;
  arc.centre = mid + d * left;
  arc.radius = (c / 2) * (1 + bulge * bulge) / (2 * std::fabs(bulge));
  arc.startAngle = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
  arc.sweep = 4 * std::atan(bulge);
  return arc;
}
// The arc of the edge from `from` to `to`, whose bulge `from` holds.
inline EdgeArc ArcOfEdge(const OutlineVertex& from, const OutlineVertex& to) {
  return ArcOfEdge(PatternPoint(from), PatternPoint(to), from.bulge);
}

// The outline with every arc replaced by chords whose distance from the arc is
// at most maxChordError (mm); straight edges keep their two ends. With
// minSpacing above 0, a point nearer than that to the last one kept is left
// out (a coarse polygon for a small drawing); the first vertex always stays.
std::vector<PatternPoint> SampleOutline(const Outline& outline, double maxChordError = 0.01,
                                        double minSpacing = 0);
