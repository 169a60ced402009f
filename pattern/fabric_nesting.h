// The nesting search behind LayOutFabric, internal to the pattern library.
//
// Every orientation of the piece is an outer convex polygon: the cut line's
// convex hull, its arcs kept within kNestTolerance outside the line. The
// no-fit polygon of two orientations (one's polygon plus the other's
// reflected, grown by the gap) is exact for convex pieces: a piece whose
// reference point lies outside it does not overlap, and keeps the gap. A
// placement is the bottom-left point outside every no-fit polygon: least
// along the roll, then nearest the selvage the piece asks for. The search
// changes the orientations and selvages piece by piece and keeps what is
// not longer (ruin and recreate); for a few pieces, a beam of partial fills
// (those with the least roll behind their front) is set against it. Only
// +, -, *, / and sqrt reach the search, on numbers rounded to a fixed grid,
// and its random numbers are its own: the same inputs give the same layout
// on every machine.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "pattern/pattern_geometry.h"

namespace fabric_nesting {

// The most the polygons stand outside the cut line, mm: the search's
// coarse ones, and the fine ones the best layout found is laid with again.
inline constexpr double kSearchTolerance = 0.25;
inline constexpr double kNestTolerance = 0.02;

using ConvexPolygon = std::vector<PatternPoint>;  // counter-clockwise, no three in line

// The smallest convex polygon found holding the outline, arcs included, no
// point of it further than about `tolerance` from the outline's hull.
ConvexPolygon OuterConvexPolygon(const Outline& outline, double tolerance);

// a + b, and p grown outward by `distance` (its corners rounded outward).
ConvexPolygon MinkowskiSum(const ConvexPolygon& a, const ConvexPolygon& b);
ConvexPolygon Grown(const ConvexPolygon& p, double distance);

// One orientation of the piece at the roll's origin.
struct NestShape {
  ConvexPolygon coarse;
  ConvexPolygon polygon;
  // The cut line's own extents, arcs as arcs: the roll's edges and start
  // line are met exactly.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct NestProblem {
  std::vector<NestShape> shapes;  // the orientations allowed
  double widthMm = 0;
  double gapMm = 0;
  int pieces = 0;
};

struct NestPlacement {
  int shape = 0;
  double x = 0, y = 0;  // the shape's translation
};

// Asked now and then with the share done (0 to 1); false stops the search.
using KeepGoing = std::function<bool(double done)>;

// The shortest layout found: its length is the pieces' extent along the
// roll. Nothing when keepGoing said stop.
std::optional<std::vector<NestPlacement>> Nest(const NestProblem& problem,
                                               const KeepGoing& keepGoing);

}  // namespace fabric_nesting
