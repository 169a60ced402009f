// Independent checks of outlines for the pattern tests: distances to an
// outline with its arcs taken exactly, and whether a polygon is simple.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "pattern/pattern.h"

namespace outline_checks {

struct P {
  double x = 0;
  double y = 0;
};

inline P Of(const OutlineVertex& v) {
  return {v.x, v.y};
}
inline P Of(const PatternPoint& v) {
  return {v.x, v.y};
}

inline double Dist(P a, P b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

inline double SegmentDistance(P p, P a, P b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return Dist(p, {a.x + t * dx, a.y + t * dy});
}

struct Circle {
  P centre;
  double radius = 0;
  double start = 0;  // angle of the arc's first end
  double sweep = 0;  // signed
};

// The circle through an arc's ends with the given bulge, worked out from the
// sagitta rather than the way the program does it.
inline Circle CircleOf(P a, P b, double bulge) {
  const double chord = Dist(a, b);
  const double sagitta = bulge * chord / 2;  // signed, to the right of a->b for bulge > 0
  const double radius = (chord * chord / 4 + sagitta * sagitta) / (2 * std::fabs(sagitta));
  const P mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // The unit normal to the right of a->b, where a counter-clockwise arc bulges.
  const P right{(b.y - a.y) / chord, -(b.x - a.x) / chord};
  // The arc's middle point, then the centre one radius back from it.
  const P top{mid.x + sagitta * right.x, mid.y + sagitta * right.y};
  const double back = bulge > 0 ? radius : -radius;
  Circle c;
  c.centre = {top.x - back * right.x, top.y - back * right.y};
  c.radius = radius;
  c.start = std::atan2(a.y - c.centre.y, a.x - c.centre.x);
  c.sweep = 4 * std::atan(bulge);
  return c;
}

inline double ArcDistance(P p, P a, P b, double bulge) {
  const Circle c = CircleOf(a, b, bulge);
  const double angle = std::atan2(p.y - c.centre.y, p.x - c.centre.x);
  double along = c.sweep > 0 ? angle - c.start : c.start - angle;
  const double turn = 2 * std::numbers::pi;
  along = std::fmod(std::fmod(along, turn) + turn, turn);
  if (along <= std::fabs(c.sweep)) {
    return std::fabs(Dist(p, c.centre) - c.radius);
  }
  return std::min(Dist(p, a), Dist(p, b));
}

// Distance from p to edge i of the outline (from vertex i to the next).
inline double EdgeDistance(const Outline& outline, std::size_t i, P p) {
  const OutlineVertex& a = outline[i];
  const OutlineVertex& b = outline[(i + 1) % outline.size()];
  if (a.bulge == 0) {
    return SegmentDistance(p, Of(a), Of(b));
  }
  return ArcDistance(p, Of(a), Of(b), a.bulge);
}

inline double Orient(P a, P b, P c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

inline bool OnSegment(P a, P b, P p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Closed segments a-b and c-d share a point.
inline bool SegmentsMeet(P a, P b, P c, P d) {
  const double o1 = Orient(a, b, c);
  const double o2 = Orient(a, b, d);
  const double o3 = Orient(c, d, a);
  const double o4 = Orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
    return true;
  }
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// Calls f(i, j) for the pairs of segments of the two chains whose y ranges
// overlap, through strips of y so that long outlines stay fast.
template <typename F>
void ForNearbyPairs(const std::vector<P>& a, bool aClosed, const std::vector<P>& b, bool bClosed,
                    F f) {
  const std::size_t na = aClosed ? a.size() : a.size() - 1;
  const std::size_t nb = bClosed ? b.size() : b.size() - 1;
  double lo = a[0].y;
  double hi = a[0].y;
  for (const P& p : a) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  for (const P& p : b) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  const std::size_t strips = std::max<std::size_t>(1, (na + nb) / 8);
  const double height = (hi - lo) / static_cast<double>(strips);
  const auto strip = [&](double y) {
    if (!(height > 0)) {
      return std::size_t{0};
    }
    const auto s = static_cast<std::size_t>((y - lo) / height);
    return std::min(s, strips - 1);
  };
  std::vector<std::vector<std::size_t>> inA(strips), inB(strips);
  const auto fill = [&](const std::vector<P>& pts, std::size_t n,
                        std::vector<std::vector<std::size_t>>& into) {
    for (std::size_t i = 0; i < n; ++i) {
      const P p = pts[i];
      const P q = pts[(i + 1) % pts.size()];
      for (std::size_t s = strip(std::min(p.y, q.y)); s <= strip(std::max(p.y, q.y)); ++s) {
        into[s].push_back(i);
      }
    }
  };
  fill(a, na, inA);
  fill(b, nb, inB);
  for (std::size_t s = 0; s < strips; ++s) {
    for (const std::size_t i : inA[s]) {
      const double iLo = std::min(a[i].y, a[(i + 1) % a.size()].y);
      for (const std::size_t j : inB[s]) {
        const double jLo = std::min(b[j].y, b[(j + 1) % b.size()].y);
        // Each pair once: in the strip of the higher of the two lower ends.
        if (strip(std::max(iLo, jLo)) == s) {
          f(i, j);
        }
      }
    }
  }
}

// A closed polygon is simple: no two edges meet except neighbours at their
// shared vertex, and no neighbours double back over each other.
inline bool IsSimple(const std::vector<P>& poly) {
  const std::size_t n = poly.size();
  if (n < 3) {
    return false;
  }
  bool simple = true;
  ForNearbyPairs(poly, true, poly, true, [&](std::size_t i, std::size_t j) {
    if (!simple || j <= i) {
      return;
    }
    const P a = poly[i];
    const P b = poly[(i + 1) % n];
    const P c = poly[j];
    const P d = poly[(j + 1) % n];
    if (j == i + 1 || (i == 0 && j == n - 1)) {
      // Neighbours: only their shared vertex, unless they fold back.
      const P shared = j == i + 1 ? b : a;
      const P other1 = j == i + 1 ? a : b;
      const P other2 = j == i + 1 ? d : c;
      if (Orient(other1, shared, other2) == 0 &&
          ((other1.x - shared.x) * (other2.x - shared.x) +
               (other1.y - shared.y) * (other2.y - shared.y) >
           0)) {
        simple = false;
      }
      return;
    }
    if (SegmentsMeet(a, b, c, d)) {
      simple = false;
    }
  });
  return simple;
}

inline bool Inside(const std::vector<P>& poly, P p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y)) {
      const double x =
          poly[i].x + (p.y - poly[i].y) * (poly[j].x - poly[i].x) / (poly[j].y - poly[i].y);
      if (p.x < x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

// The inner polygon lies in the outer one: no edge of one meets an edge of
// the other, and a vertex of the inner one lies inside the outer one.
inline bool Contains(const std::vector<P>& outer, const std::vector<P>& inner) {
  if (!Inside(outer, inner[0])) {
    return false;
  }
  bool apart = true;
  ForNearbyPairs(outer, true, inner, true, [&](std::size_t i, std::size_t j) {
    if (apart && SegmentsMeet(outer[i], outer[(i + 1) % outer.size()], inner[j],
                              inner[(j + 1) % inner.size()])) {
      apart = false;
    }
  });
  return apart;
}

inline std::vector<P> Points(const std::vector<PatternPoint>& pts) {
  std::vector<P> out;
  out.reserve(pts.size());
  for (const PatternPoint& p : pts) {
    out.push_back(Of(p));
  }
  return out;
}

// Allowance classes as the sew line shows them: below the bottom corners the
// hem, the top edge the vent allowance, the sides the seam, also where they
// continue upright down to the arc.
inline double AllowanceOf(const Outline& sew, std::size_t i, const PatternOptions& options,
                          double top, bool vent) {
  const OutlineVertex& a = sew[i];
  const OutlineVertex& b = sew[(i + 1) % sew.size()];
  if (a.y <= 0 && b.y <= 0 && a.x != b.x) {
    return options.dHemAllowance * kMmPerCm;
  }
  if (vent && a.y == top && b.y == top) {
    return options.dVentAllowance * kMmPerCm;
  }
  return options.dSeamAllowance * kMmPerCm;
}

// How far a cut vertex lies inside the allowance of the sew edge nearest it
// (0 where it keeps that allowance); every vertex below the sew line's
// bottom corners is looked at, of the others a sample of about `sample`.
inline double WorstVertexShortfall(const Outline& cut, const Outline& sew,
                                   const PatternOptions& options, std::size_t sample = 500) {
  double top = sew.front().y;
  for (const OutlineVertex& v : sew) {
    top = std::max(top, v.y);
  }
  const bool vent = options.dVentDiameter > 0;
  const std::size_t stride = std::max<std::size_t>(1, cut.size() / sample);
  double worst = 0;
  for (std::size_t k = 0; k < cut.size(); ++k) {
    const P v = Of(cut[k]);
    if (v.y > 0 && k % stride != 0) {
      continue;
    }
    double nearest = 1e300;
    double allowance = 0;
    for (std::size_t i = 0; i < sew.size(); ++i) {
      const double d = EdgeDistance(sew, i, v);
      const double a = AllowanceOf(sew, i, options, top, vent);
      // Nearest to a vertex that two edges share, the smaller allowance holds.
      const double tie = 1e-9 * (1 + d);
      if (d < nearest - tie) {
        nearest = d;
        allowance = a;
      } else if (d <= nearest + tie) {
        nearest = std::min(nearest, d);
        allowance = std::min(allowance, a);
      }
    }
    worst = std::max(worst, allowance - nearest);
  }
  return worst;
}

// The cut line's right bottom corner: where its offset hem arc ends. For a
// sew line whose arc reaches the panel's corner (the straight piece on y = 0
// beyond it shorter than `piece`), how far that corner lies from where the
// side's offset line meets the offset arc: the distance from the offset
// circle plus the distance from the nearest side's offset line (one of the
// lowest few side edges, the others may be overtaken). Negative where the
// sew line has no arc or a longer piece, or where the side turns off the arc
// so little that the mitre may be cut off.
inline double BottomCornerOffMitre(const Outline& cut, const Outline& sew,
                                   const PatternOptions& options, double piece) {
  const std::size_t n = sew.size();
  std::size_t arc = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (sew[i].bulge != 0) {
      arc = i;
    }
  }
  std::size_t cutArc = cut.size();
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (cut[i].bulge != 0) {
      cutArc = i;
    }
  }
  if (arc == n || cutArc == cut.size()) {
    return -1;
  }
  const P end = Of(sew[(arc + 1) % n]);
  std::size_t corner = (arc + 1) % n;
  if (Dist(Of(sew[(corner + 1) % n]), end) < piece) {
    corner = (corner + 1) % n;  // the panel's corner, a hair beyond the arc's end
  } else if (end.y == 0 && sew[(corner + 1) % n].y == 0) {
    return -1;
  }
  const Circle circle = CircleOf(Of(sew[arc]), end, sew[arc].bulge);
  // Where the side turns off the arc's tangent by less than 30 degrees, the
  // mitre may run beyond its limit and become a bevel.
  const P next = Of(sew[(corner + 1) % n]);
  const P radial{end.x - circle.centre.x, end.y - circle.centre.y};
  const P side{next.x - Of(sew[corner]).x, next.y - Of(sew[corner]).y};
  const double sine = std::fabs(radial.x * side.x + radial.y * side.y) /
                      (std::hypot(radial.x, radial.y) * std::hypot(side.x, side.y));
  if (sine < 0.5) {
    return -1;
  }
  const P v = Of(cut[(cutArc + 1) % cut.size()]);
  const double hem = options.dHemAllowance * kMmPerCm;
  const double seam = options.dSeamAllowance * kMmPerCm;
  const double offCircle = std::fabs(Dist(v, circle.centre) - (circle.radius + hem));
  double offSide = 1e300;
  for (std::size_t k = 0; k < 4 && k + 2 < n; ++k) {
    const P a = Of(sew[(corner + k) % n]);
    const P b = Of(sew[(corner + k + 1) % n]);
    if (Dist(a, b) == 0) {
      continue;
    }
    // Signed: positive outside a counter-clockwise outline.
    const double outside = -Orient(a, b, v) / Dist(a, b);
    offSide = std::min(offSide, std::fabs(outside - seam));
  }
  return offCircle + offSide;
}

}  // namespace outline_checks
