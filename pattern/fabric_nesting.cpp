#include "pattern/fabric_nesting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace fabric_nesting {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The grid the outline's points are rounded to: a last-bit difference in a
// library's atan or cos then vanishes before the search sees it.
constexpr double kGrid = 1.0 / 65536;
// Ties along the roll within this are ties.
constexpr double kTie = 1e-9;
// Two places less than this apart are one to the search, mm.
constexpr double kApart = 1;
// The starts the search goes on from.
constexpr std::size_t kSearches = 5;
// Rounds of taking the furthest pieces out and laying them again.
constexpr int kReinsertPasses = 3;
// The most longer a layout the search takes at its start, as a share.
constexpr double kThreshold = 0.01;
// The most pieces laid all across the roll first as one start.
constexpr int kWholeAcross = 24;
// The most pieces the beam lays, its breadth times the pieces (so that its
// time grows as the search's), its least and greatest breadth, and the
// heights across the roll its front is measured at.
constexpr int kBeamMost = 12;
constexpr int kBeamWork = 512;
constexpr int kBeamLeast = 8;
constexpr int kBeamGreatest = 64;
constexpr int kFrontSamples = 32;

double OnGrid(double v) {
  return std::round(v / kGrid) * kGrid;
}

PatternPoint Unit(PatternPoint d) {
  const double length = Length(d);
  return {d.x / length, d.y / length};
}

// The arc from a to b of this bulge, halved until each chord lies within
// `sagitta` of it: only square roots, so no library's sine is asked.
void AddArcPoints(PatternPoint a, PatternPoint b, double bulge, double sagitta,
                  std::vector<PatternPoint>& points, int depth = 0) {
  const PatternPoint chord = b - a;
  const double c = Length(chord);
  // The arc's height over its chord is bulge x chord / 2.
  if (std::fabs(bulge) * c / 2 <= sagitta || depth > 40) {
    points.push_back(b);
    return;
  }
  const PatternPoint left{-chord.y, chord.x};  // length c
  const PatternPoint middle = 0.5 * (a + b) + (-bulge / 2) * left;
  // tan(x / 2) from tan x.
  const double half = bulge / (1 + std::sqrt(1 + bulge * bulge));
  AddArcPoints(a, middle, half, sagitta, points, depth + 1);
  AddArcPoints(middle, b, half, sagitta, points, depth + 1);
}

ConvexPolygon Hull(std::vector<PatternPoint> points) {
  std::sort(points.begin(), points.end(),
            [](PatternPoint p, PatternPoint q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) {
    return points;
  }
  ConvexPolygon hull(2 * points.size());
  std::size_t k = 0;
  const auto turnsLeft = [&](PatternPoint p) {
    return Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) > 0;
  };
  for (const PatternPoint& p : points) {
    while (k >= 2 && !turnsLeft(p)) {
      --k;
    }
    hull[k++] = p;
  }
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (k >= lower && !turnsLeft(points[i])) {
      --k;
    }
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Keeps the vertices of the chain first..last (indices into a closed hull)
// that stand more than `tolerance` outside the chord of their neighbours;
// `worst` becomes the furthest a left-out vertex stands outside its chord.
void Simplify(const ConvexPolygon& hull, std::size_t first, std::size_t last, double tolerance,
              std::vector<bool>& keep, double& worst) {
  const std::size_t n = hull.size();
  std::vector<std::pair<std::size_t, std::size_t>> spans{{first, last}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    const PatternPoint chord = hull[b % n] - hull[a % n];
    const double length = Length(chord);
    double far = 0;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      // Outside a counter-clockwise chord is to its right.
      const double d = -Cross(chord, hull[i % n] - hull[a % n]) / length;
      if (d > far) {
        far = d;
        at = i;
      }
    }
    if (far > tolerance) {
      keep[at % n] = true;
      spans.push_back({a, at});
      spans.push_back({at, b});
    } else {
      worst = std::max(worst, far);
    }
  }
}

ConvexPolygon WithoutStraightVertices(const ConvexPolygon& p) {
  ConvexPolygon out;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const PatternPoint before = p[(i + n - 1) % n];
    const PatternPoint after = p[(i + 1) % n];
    if (p[i] == after || Cross(p[i] - before, after - p[i]) > 0) {
      if (!(p[i] == after)) {
        out.push_back(p[i]);
      }
    }
  }
  return out;
}

ConvexPolygon GrownBy(const ConvexPolygon& p, double distance, double leastCos) {
  const std::size_t n = p.size();
  if (n < 3 || distance <= 0) {
    return p;
  }
  ConvexPolygon out;
  for (std::size_t i = 0; i < n; ++i) {
    const PatternPoint in = Unit(p[i] - p[(i + n - 1) % n]);
    const PatternPoint on = Unit(p[(i + 1) % n] - p[i]);
    // The corner's normals from the incoming edge's to the outgoing one's,
    // halved until neighbours are close: each pair's mitre is then short and
    // the lines through them stay outside the circle about the corner.
    std::vector<PatternPoint> normals{OutwardNormal(in), OutwardNormal(on)};
    for (std::size_t k = 0; k + 1 < normals.size();) {
      if (Dot(normals[k], normals[k + 1]) >= leastCos) {
        ++k;
        continue;
      }
      normals.insert(normals.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                     Unit(normals[k] + normals[k + 1]));
    }
    for (std::size_t k = 0; k + 1 < normals.size(); ++k) {
      const PatternPoint u = normals[k];
      const PatternPoint w = normals[k + 1];
      out.push_back(p[i] + (distance / (1 + Dot(u, w))) * (u + w));
    }
  }
  return WithoutStraightVertices(out);
}

}  // namespace

ConvexPolygon OuterConvexPolygon(const Outline& outline, double tolerance) {
  const double sagitta = tolerance / 4;
  std::vector<PatternPoint> points;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineVertex& a = outline[i];
    const OutlineVertex& b = outline[(i + 1) % n];
    points.push_back(a);
    if (a.bulge != 0 && !(a.x == b.x && a.y == b.y)) {
      AddArcPoints(a, b, a.bulge, sagitta, points);
    }
  }
  for (PatternPoint& p : points) {
    p = {OnGrid(p.x), OnGrid(p.y)};
  }
  const ConvexPolygon hull = Hull(std::move(points));
  const std::size_t m = hull.size();
  if (m < 3) {
    return hull;
  }
  // The two chains between the first and the middle vertex, each simplified.
  std::vector<bool> keep(m, false);
  const std::size_t middle = m / 2;
  keep[0] = true;
  keep[middle] = true;
  double worst = 0;
  Simplify(hull, 0, middle, tolerance / 2, keep, worst);
  Simplify(hull, middle, m, tolerance / 2, keep, worst);
  ConvexPolygon kept;
  for (std::size_t i = 0; i < m; ++i) {
    if (keep[i]) {
      kept.push_back(hull[i]);
    }
  }
  // Out past the vertices left out, the arcs' chords and the grid's rounding.
  return GrownBy(kept, worst + sagitta + 2 * kGrid, std::sqrt(0.5));
}

ConvexPolygon MinkowskiSum(const ConvexPolygon& a, const ConvexPolygon& b) {
  const auto lowest = [](const ConvexPolygon& p) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
      if (p[i].y < p[at].y || (p[i].y == p[at].y && p[i].x < p[at].x)) {
        at = i;
      }
    }
    return at;
  };
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  const std::size_t ia = lowest(a);
  const std::size_t ib = lowest(b);
  ConvexPolygon sum;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < na || j < nb) {
    sum.push_back(a[(ia + i) % na] + b[(ib + j) % nb]);
    const PatternPoint ea = a[(ia + i + 1) % na] - a[(ia + i) % na];
    const PatternPoint eb = b[(ib + j + 1) % nb] - b[(ib + j) % nb];
    const double turn = Cross(ea, eb);
    if (j == nb || (i < na && turn > 0)) {
      ++i;
    } else if (i == na || turn < 0) {
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  return WithoutStraightVertices(sum);
}

ConvexPolygon Grown(const ConvexPolygon& p, double distance) {
  // Corners in steps of at most 22.5 degrees: the gap is kept at least, and
  // at a corner at most 2 % more.
  return GrownBy(p, distance, 0.92387953251128674);
}

namespace {

// x as a function of y along one side of a convex polygon, y increasing.
struct Chain {
  std::vector<PatternPoint> points;

  double X(double y) const {
    const auto it = std::partition_point(points.begin() + 1, points.end() - 1,
                                         [&](PatternPoint p) { return p.y <= y; });
    const PatternPoint a = *(it - 1);
    const PatternPoint b = *it;
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
  }
};

// A no-fit polygon: where the moving piece's reference point may not be.
struct NoFit {
  Chain right;  // the greatest x at each y
  Chain left;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

NoFit NoFitOf(const ConvexPolygon& polygon) {
  NoFit f;
  const std::size_t n = polygon.size();
  std::size_t bottom = 0;  // the lowest, rightmost of those
  std::size_t top = 0;     // the highest, rightmost of those
  std::size_t bottomLeft = 0;
  std::size_t topLeft = 0;
  f.minX = f.maxX = polygon[0].x;
  for (std::size_t i = 0; i < n; ++i) {
    const PatternPoint p = polygon[i];
    f.minX = std::min(f.minX, p.x);
    f.maxX = std::max(f.maxX, p.x);
    const auto lower = [&](std::size_t k, bool rightmost) {
      const PatternPoint q = polygon[k];
      return p.y < q.y || (p.y == q.y && (rightmost ? p.x > q.x : p.x < q.x));
    };
    const auto higher = [&](std::size_t k, bool rightmost) {
      const PatternPoint q = polygon[k];
      return p.y > q.y || (p.y == q.y && (rightmost ? p.x > q.x : p.x < q.x));
    };
    if (lower(bottom, true)) {
      bottom = i;
    }
    if (lower(bottomLeft, false)) {
      bottomLeft = i;
    }
    if (higher(top, true)) {
      top = i;
    }
    if (higher(topLeft, false)) {
      topLeft = i;
    }
  }
  f.minY = polygon[bottom].y;
  f.maxY = polygon[top].y;
  // Counter-clockwise, the right side runs up and the left side down.
  for (std::size_t i = bottom;; i = (i + 1) % n) {
    f.right.points.push_back(polygon[i]);
    if (i == top) {
      break;
    }
  }
  for (std::size_t i = topLeft;; i = (i + 1) % n) {
    f.left.points.push_back(polygon[i]);
    if (i == bottomLeft) {
      break;
    }
  }
  std::reverse(f.left.points.begin(), f.left.points.end());
  return f;
}

// The y in [lo, hi] where chain a (moved by da) and chain b (moved by db)
// cross, appended to ys.
void Crossings(const Chain& a, PatternPoint da, const Chain& b, PatternPoint db, double lo,
               double hi, std::vector<double>& ys) {
  const std::vector<PatternPoint>& pa = a.points;
  const std::vector<PatternPoint>& pb = b.points;
  lo = std::max({lo, pa.front().y + da.y, pb.front().y + db.y});
  hi = std::min({hi, pa.back().y + da.y, pb.back().y + db.y});
  if (!(lo < hi)) {
    return;
  }
  const auto advance = [](const std::vector<PatternPoint>& p, std::size_t& k, double shift,
                          double y) {
    while (k + 1 < p.size() && p[k].y + shift <= y) {
      ++k;
    }
  };
  const auto xOf = [](const std::vector<PatternPoint>& p, std::size_t k, PatternPoint d, double y) {
    const PatternPoint u = p[k - 1];
    const PatternPoint v = p[k];
    return u.x + d.x + (y - d.y - u.y) * (v.x - u.x) / (v.y - u.y);
  };
  // i and j: the ends of the segments of a and b that hold the height, the
  // first found by halving (the chains are long, the span shared often short).
  const auto first = [](const std::vector<PatternPoint>& p, double shift, double y) {
    return static_cast<std::size_t>(
        std::partition_point(p.begin() + 1, p.end() - 1,
                             [&](PatternPoint q) { return q.y + shift <= y; }) -
        p.begin());
  };
  std::size_t i = first(pa, da.y, lo);
  std::size_t j = first(pb, db.y, lo);
  double y0 = lo;
  double f0 = xOf(pa, i, da, lo) - xOf(pb, j, db, lo);
  if (f0 == 0) {
    ys.push_back(lo);
  }
  while (y0 < hi) {
    // Between neighbouring corners of either chain both are straight.
    const double y1 = std::min({hi, pa[i].y + da.y, pb[j].y + db.y});
    const double f1 = xOf(pa, i, da, y1) - xOf(pb, j, db, y1);
    if (f1 == 0) {
      ys.push_back(y1);
    } else if ((f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0)) {
      ys.push_back(y0 + (y1 - y0) * (f0 / (f0 - f1)));
    }
    if (y1 >= hi) {
      break;
    }
    advance(pa, i, da.y, y1);
    advance(pb, j, db.y, y1);
    y0 = y1;
    f0 = f1;
  }
}

// Where a chain (moved by d) reaches x, for y in [lo, hi].
void Reaches(const Chain& c, PatternPoint d, double x, double lo, double hi,
             std::vector<double>& ys) {
  for (std::size_t k = 0; k + 1 < c.points.size(); ++k) {
    const PatternPoint p = c.points[k] + d;
    const PatternPoint q = c.points[k + 1] + d;
    if ((p.x - x) * (q.x - x) > 0 || p.x == q.x) {
      continue;
    }
    const double y = p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
    if (y >= lo && y <= hi) {
      ys.push_back(y);
    }
  }
}

// splitmix64: the same numbers from the same seed everywhere.
struct Random {
  std::uint64_t state = 0x5eed5eed5eed5eedULL;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

// What each piece asks for: an orientation and the selvage it leans to.
struct Gene {
  int shape = 0;
  bool upper = false;
  int rank = 0;  // 0: the bottom-left place; 1, 2: the next ones
  // Above 0: as the piece this many before, at its height across the roll,
  // moved towards the start line until it meets a piece: bands repeated.
  int follow = 0;
  // A piece of a band laid across the roll: at height y, at x or the least
  // beyond it where it fits.
  bool fixed = false;
  double x = 0, y = 0;
};

class Decoder {
 public:
  Decoder(const NestProblem& problem, bool coarse, const KeepGoing& keepGoing)
      : problem_(problem), keepGoing_(keepGoing) {
    const std::size_t k = problem.shapes.size();
    noFit_.resize(k * k);
    polyMinX_.resize(k);
    polyMaxX_.resize(k);
    for (std::size_t b = 0; b < k; ++b) {
      const auto polygon = [&](std::size_t s) -> const ConvexPolygon& {
        return coarse ? problem.shapes[s].coarse : problem.shapes[s].polygon;
      };
      ConvexPolygon reflected = polygon(b);
      for (PatternPoint& p : reflected) {
        p = {-p.x, -p.y};
      }
      polyMinX_[b] = kInfinity;
      polyMaxX_[b] = -kInfinity;
      for (const PatternPoint& p : polygon(b)) {
        polyMinX_[b] = std::min(polyMinX_[b], p.x);
        polyMaxX_[b] = std::max(polyMaxX_[b], p.x);
      }
      span_ = std::max(span_, polyMaxX_[b] - polyMinX_[b]);
      outline_.push_back(NoFitOf(polygon(b)));
      for (std::size_t a = 0; a < k; ++a) {
        ConvexPolygon sum = MinkowskiSum(polygon(a), reflected);
        if (problem.gapMm > 0) {
          sum = Grown(sum, problem.gapMm);
        }
        noFit_[a * k + b] = NoFitOf(sum);
      }
    }
  }

  // Lays pieces from..genes.size() after the ones already in `placed`.
  // With `before`, laid by genes that differ from these at most up to
  // `changed`: once the pieces from `from` on lie as they lay there past
  // `changed`, the rest lie as there too.
  void Decode(const std::vector<Gene>& genes, std::size_t from, std::vector<NestPlacement>& placed,
              const std::vector<NestPlacement>* before = nullptr, std::size_t changed = 0) {
    placed.resize(from);
    bool same = before != nullptr && before->size() == genes.size();
    for (std::size_t i = from; i < genes.size() && !Stopped(); ++i) {
      if (same && i > from) {
        const NestPlacement& a = placed.back();
        const NestPlacement& b = (*before)[i - 1];
        same = a.shape == b.shape && a.x == b.x && a.y == b.y;
        if (same && i > changed) {
          placed.insert(placed.end(), before->begin() + static_cast<std::ptrdiff_t>(i),
                        before->end());
          return;
        }
      }
      const Gene& g = genes[i];
      if (g.fixed) {
        placed.push_back(SlideFrom(placed, g.shape, g.x, g.y));
      } else if (g.follow > 0 && i >= static_cast<std::size_t>(g.follow)) {
        const NestPlacement& model = placed[i - static_cast<std::size_t>(g.follow)];
        placed.push_back(Slide(placed, model.shape, model.y));
      } else {
        placed.push_back(Place(placed, g.shape, g.upper, g.rank));
      }
    }
  }

  // The layout's length, then the sum of the pieces' far ends: a layout
  // that keeps the length with its pieces further back is the better start.
  std::pair<double, double> Score(const std::vector<NestPlacement>& placed) const {
    double length = 0;
    double sum = 0;
    for (const NestPlacement& p : placed) {
      const double end = p.x + problem_.shapes[static_cast<std::size_t>(p.shape)].maxX;
      length = std::max(length, end);
      sum += end;
    }
    return {length, sum};
  }

  // The bottom-left place of the greedy orientation: the one placed least
  // along the roll.
  NestPlacement PlaceBest(const std::vector<NestPlacement>& placed, bool upper) {
    NestPlacement best;
    double bestEdge = kInfinity;
    for (std::size_t s = 0; s < problem_.shapes.size(); ++s) {
      const NestPlacement p = Place(placed, static_cast<int>(s), upper);
      const double edge = p.x + problem_.shapes[s].minX;
      if (edge < bestEdge - kTie) {
        best = p;
        bestEdge = edge;
      }
    }
    return best;
  }

  struct Frame {
    double x0, y0, y1;  // the least x, the least and the greatest y
  };

  // The bounds of the piece's reference point, and the pieces near.
  Frame Prepare(const std::vector<NestPlacement>& placed, int shapeIndex) {
    const std::size_t k = problem_.shapes.size();
    const std::size_t b = static_cast<std::size_t>(shapeIndex);
    const NestShape& shape = problem_.shapes[b];
    const double width = width_;
    // Pieces further back than a few lengths of one are a wall: nothing may
    // reach behind it, so that only the pieces near the front are asked.
    double front = 0;
    for (const NestPlacement& p : placed) {
      front = std::max(front, p.x + polyMaxX_[static_cast<std::size_t>(p.shape)]);
    }
    const double wall = front - 3 * span_;
    const double x0 = std::max(-shape.minX, wall - polyMinX_[b]);
    const double y0 = -shape.minY;
    // A piece as wide as the roll, to the last bit, still fits.
    const double y1 = std::max(y0, width - shape.maxY);

    near_.clear();
    for (const NestPlacement& p : placed) {
      const NoFit& f = noFit_[static_cast<std::size_t>(p.shape) * k + b];
      if (p.x + f.maxX <= x0 || p.y + f.maxY <= y0 || p.y + f.minY >= y1) {
        continue;
      }
      near_.push_back({&f, {p.x, p.y}});
    }
    return {x0, y0, y1};
  }

  // The piece at height y, as near the start line as it fits.
  NestPlacement Slide(const std::vector<NestPlacement>& placed, int shapeIndex, double y) {
    const Frame frame = Prepare(placed, shapeIndex);
    return {shapeIndex, LowestFree(frame.x0, y, kInfinity), y};
  }
  NestPlacement SlideFrom(const std::vector<NestPlacement>& placed, int shapeIndex, double x,
                          double y) {
    const Frame frame = Prepare(placed, shapeIndex);
    return {shapeIndex, LowestFree(std::max(frame.x0, x), y, kInfinity), y};
  }

  void SetWidth(double width) { width_ = width; }

  NestPlacement Place(const std::vector<NestPlacement>& placed, int shapeIndex, bool upper,
                      int rank = 0) {
    ++placements_;
    FreePoints(placed, shapeIndex, rank == 0);
    return Pick(shapeIndex, upper, rank);
  }

  // The places of Place(placed, shapeIndex, upper, rank) for each selvage
  // and the first two ranks, from one search for the free points: lower
  // rank 0, lower rank 1, upper rank 0, upper rank 1.
  std::array<NestPlacement, 4> PlaceEveryWay(const std::vector<NestPlacement>& placed,
                                             int shapeIndex) {
    ++placements_;
    FreePoints(placed, shapeIndex, false);
    return {Pick(shapeIndex, false, 0), Pick(shapeIndex, false, 1), Pick(shapeIndex, true, 0),
            Pick(shapeIndex, true, 1)};
  }

  // The cut line's furthest reach along the roll at each of the heights
  // `ys`, the piece laid at p, taken into `front`.
  void Reach(const NestPlacement& p, const std::vector<double>& ys,
             std::vector<double>& front) const {
    const NoFit& f = outline_[static_cast<std::size_t>(p.shape)];
    for (std::size_t k = 0; k < ys.size(); ++k) {
      const double y = ys[k] - p.y;
      if (y > f.minY && y < f.maxY) {
        front[k] = std::max(front[k], f.right.X(y) + p.x);
      }
    }
  }

 private:
  // The free points of the shape next to the pieces placed, into found_;
  // with `prune`, only those as near the start line as the nearest.
  void FreePoints(const std::vector<NestPlacement>& placed, int shapeIndex, bool prune) {
    const auto [x0, y0, y1] = Prepare(placed, shapeIndex);
    ys_.clear();
    ys_.push_back(y0);
    ys_.push_back(y1);
    for (std::size_t i = 0; i < near_.size(); ++i) {
      const NoFit& f = *near_[i].first;
      const PatternPoint d = near_[i].second;
      for (const double y : {f.minY + d.y, f.maxY + d.y}) {
        if (y > y0 && y < y1) {
          ys_.push_back(y);
        }
      }
      if (f.minX + d.x < x0) {
        Reaches(f.right, d, x0, y0, y1, ys_);
        Reaches(f.left, d, x0, y0, y1, ys_);
      }
      for (std::size_t j = i + 1; j < near_.size(); ++j) {
        const NoFit& g = *near_[j].first;
        const PatternPoint e = near_[j].second;
        if (f.maxX + d.x <= g.minX + e.x || g.maxX + e.x <= f.minX + d.x ||
            f.maxY + d.y <= g.minY + e.y || g.maxY + e.y <= f.minY + d.y) {
          continue;
        }
        Crossings(f.right, d, g.left, e, y0, y1, ys_);
        Crossings(f.left, d, g.right, e, y0, y1, ys_);
        Crossings(f.right, d, g.right, e, y0, y1, ys_);
      }
    }
    // The free points found, best first; rank picks one of the first few
    // that lie apart, so that the search may pass a greedy choice by.
    found_.clear();
    double enough = kInfinity;
    for (const double y : ys_) {
      const double x = LowestFree(x0, y, enough);
      if (x < kInfinity) {
        found_.push_back({x, y});
        if (prune) {
          enough = std::min(enough, x + kTie);
        }
      }
    }
  }

  NestPlacement Pick(int shapeIndex, bool upper, int rank) {
    const auto better = [&](PatternPoint p, PatternPoint q) {
      if (p.x < q.x - kTie || p.x > q.x + kTie) {
        return p.x < q.x;
      }
      return upper ? p.y > q.y : p.y < q.y;
    };
    std::sort(found_.begin(), found_.end(), better);
    std::size_t chosen = 0;
    int passed = 0;
    for (std::size_t i = 1; i < found_.size() && passed < rank; ++i) {
      const PatternPoint d = found_[i] - found_[chosen];
      if (std::fabs(d.x) > kApart || std::fabs(d.y) > kApart) {
        chosen = i;
        ++passed;
      }
    }
    return {shapeIndex, found_[chosen].x, found_[chosen].y};
  }

 public:
  // Asks keepGoing every few dozen placements, with the share last given.
  bool Stopped() {
    if (!stopped_ && placements_ >= nextAsk_) {
      nextAsk_ = placements_ + 32;
      stopped_ = !keepGoing_(done_);
    }
    return stopped_;
  }
  void SetDone(double done) { done_ = done; }

 private:
  // The least x >= x0 at height y outside every no-fit polygon near; stops
  // (returning infinity) once past `enough`.
  double LowestFree(double x0, double y, double enough) {
    spans_.clear();
    for (const auto& [f, d] : near_) {
      if (!(y > f->minY + d.y && y < f->maxY + d.y)) {
        continue;
      }
      const double r = f->right.X(y - d.y) + d.x;
      if (r <= x0) {
        continue;
      }
      const double l = f->left.X(y - d.y) + d.x;
      if (l < r) {
        spans_.push_back({l, r});
      }
    }
    std::sort(spans_.begin(), spans_.end());
    double x = x0;
    for (const auto& [l, r] : spans_) {
      if (l >= x) {
        break;
      }
      x = std::max(x, r);
      if (x > enough) {
        return kInfinity;
      }
    }
    return x;
  }

  const NestProblem& problem_;
  const KeepGoing& keepGoing_;
  double width_ = problem_.widthMm;
  long long placements_ = 0;
  long long nextAsk_ = 0;
  bool stopped_ = false;
  double done_ = 0;
  std::vector<NoFit> noFit_;
  std::vector<NoFit> outline_;  // each shape's own sides, as a no-fit polygon's
  std::vector<double> polyMinX_, polyMaxX_;
  double span_ = 0;
  std::vector<std::pair<const NoFit*, PatternPoint>> near_;
  std::vector<double> ys_;
  std::vector<PatternPoint> found_;
  std::vector<std::pair<double, double>> spans_;
};

bool Better(std::pair<double, double> a, std::pair<double, double> b) {
  return a.first < b.first - kTie || (a.first <= b.first + kTie && a.second < b.second - kTie);
}

// A beam of partial layouts grown piece by piece, each by every
// orientation, either selvage and the first two free places, those with the
// least roll behind their front kept: fills that part early, which a search
// changing a few pieces at a time seldom crosses between. The genes of the
// shortest whole layout; nothing when stopped.
std::optional<std::vector<Gene>> Beam(Decoder& decoder, const NestProblem& problem,
                                      std::size_t breadth) {
  const std::size_t count = static_cast<std::size_t>(problem.pieces);
  const int shapes = static_cast<int>(problem.shapes.size());
  std::vector<double> ys(kFrontSamples);
  for (std::size_t k = 0; k < ys.size(); ++k) {
    ys[k] = problem.widthMm * (static_cast<double>(k) + 0.5) / kFrontSamples;
  }
  struct Node {
    std::vector<Gene> genes;
    std::vector<NestPlacement> placed;
    std::vector<double> front;
    double length = 0;
  };
  // A node grown by one piece, made a node only if it is kept.
  struct Grown {
    std::size_t parent;
    Gene gene;
    NestPlacement p;
    double behind;
    double length;
  };
  std::vector<Node> beam(1);
  beam[0].front.assign(ys.size(), 0.0);
  std::vector<Node> next;
  std::vector<Grown> grown;
  std::vector<NestPlacement> made;
  std::vector<double> front;
  for (std::size_t depth = 0; depth < count; ++depth) {
    grown.clear();
    for (std::size_t b = 0; b < beam.size(); ++b) {
      const Node& node = beam[b];
      made.clear();
      for (int shape = 0; shape < shapes; ++shape) {
        const std::array<NestPlacement, 4> ways = decoder.PlaceEveryWay(node.placed, shape);
        if (decoder.Stopped()) {
          return std::nullopt;
        }
        for (std::size_t w = 0; w < ways.size(); ++w) {
          const NestPlacement& p = ways[w];
          const bool again = std::any_of(made.begin(), made.end(), [&](const NestPlacement& q) {
            return q.shape == p.shape && q.x == p.x && q.y == p.y;
          });
          if (again) {
            continue;
          }
          made.push_back(p);
          front = node.front;
          decoder.Reach(p, ys, front);
          double behind = 0;
          for (const double x : front) {
            behind += x;
          }
          grown.push_back(
              {b,
               {shape, w >= 2, static_cast<int>(w % 2)},
               p,
               behind,
               std::max(node.length, p.x + problem.shapes[static_cast<std::size_t>(shape)].maxX)});
        }
      }
    }
    std::stable_sort(grown.begin(), grown.end(), [](const Grown& p, const Grown& q) {
      if (p.behind < q.behind - kTie || p.behind > q.behind + kTie) {
        return p.behind < q.behind;
      }
      return p.length < q.length - kTie;
    });
    next.clear();
    const Grown* last = nullptr;
    for (const Grown& g : grown) {
      if (next.size() == breadth) {
        break;
      }
      // The same pieces reached in another order.
      if (last != nullptr && std::fabs(last->behind - g.behind) <= kTie &&
          std::fabs(last->length - g.length) <= kTie) {
        continue;
      }
      last = &g;
      const Node& parent = beam[g.parent];
      Node child{parent.genes, parent.placed, parent.front, g.length};
      child.genes.push_back(g.gene);
      child.placed.push_back(g.p);
      decoder.Reach(g.p, ys, child.front);
      next.push_back(std::move(child));
    }
    beam.swap(next);
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < beam.size(); ++i) {
    if (Better(decoder.Score(beam[i].placed), decoder.Score(beam[best].placed))) {
      best = i;
    }
  }
  return std::move(beam[best].genes);
}

// The problem with along the roll and across it swapped, across measured
// from the lower selvage (mirrored in the diagonal) or from the upper one
// (turned a quarter): the decoder's least place along the roll is then the
// one nearest that selvage.
NestProblem Transposed(const NestProblem& problem, bool upper) {
  NestProblem t = problem;
  t.shapes.clear();
  for (const NestShape& s : problem.shapes) {
    NestShape m = upper ? NestShape{s.coarse, s.polygon, -s.maxY, -s.minY, s.minX, s.maxX}
                        : NestShape{s.coarse, s.polygon, s.minY, s.maxY, s.minX, s.maxX};
    for (ConvexPolygon* p : {&m.coarse, &m.polygon}) {
      if (!upper) {
        std::reverse(p->begin(), p->end());  // counter-clockwise again
      }
      for (PatternPoint& q : *p) {
        q = upper ? PatternPoint{-q.y, q.x} : PatternPoint{q.y, q.x};
      }
    }
    t.shapes.push_back(std::move(m));
  }
  return t;
}

// One band across the roll: pieces of shapes a and b in turn, each where it
// comes nearest the selvage with the band no longer than `length`
// along the roll, so that a piece slides along as far as it must to lie
// between its neighbours' narrow tips; as many as fit the width, at most
// `most`. `across` decodes the transposed problem.
std::vector<NestPlacement> BandAcross(Decoder& across, const NestProblem& turned, int a, int b,
                                      bool late, bool upper, double length, double width,
                                      int most) {
  across.SetWidth(length);
  std::vector<NestPlacement> laid;
  std::vector<NestPlacement> band;
  for (int i = 0; i < most; ++i) {
    const int shape = i % 2 == 0 ? a : b;
    const NestPlacement p = across.Place(laid, shape, late);
    if (p.x > width - turned.shapes[static_cast<std::size_t>(shape)].maxX) {
      break;
    }
    laid.push_back(p);
    band.push_back({shape, p.y, upper ? width - p.x : p.x});
  }
  return band;
}

}  // namespace

std::optional<std::vector<NestPlacement>> Nest(const NestProblem& problem,
                                               const KeepGoing& keepGoing) {
  const int n = problem.pieces;
  const int shapes = static_cast<int>(problem.shapes.size());
  if (n < 1 || shapes < 1) {
    return std::vector<NestPlacement>{};
  }
  Decoder decoder(problem, true, keepGoing);
  const std::size_t count = static_cast<std::size_t>(n);

  // The starts: every piece greedy for the lower and for the upper selvage,
  // and for each in turn; the orientations all one way and alternating.
  std::vector<std::vector<Gene>> starts;
  std::vector<std::vector<NestPlacement>> laid;
  for (int sides = 0; sides < 3; ++sides) {
    std::vector<Gene> genes;
    std::vector<NestPlacement> placed;
    for (std::size_t i = 0; i < count; ++i) {
      const bool upper = sides == 2 ? i % 2 == 1 : sides == 1;
      if (decoder.Stopped()) {
        return std::nullopt;
      }
      placed.push_back(decoder.PlaceBest(placed, upper));
      genes.push_back({placed.back().shape, upper});
    }
    starts.push_back(genes);
    laid.push_back(placed);
    decoder.SetDone(0.05 * (sides + 1) / 3);
  }
  // Every choice of two pieces repeated: pairs that interlock, laid again
  // and again.
  const int kinds = 2 * shapes;
  for (int pair = 0; pair < kinds * kinds; ++pair) {
    std::vector<Gene> genes(count);
    for (std::size_t i = 0; i < count; ++i) {
      const int kind = i % 2 == 0 ? pair % kinds : pair / kinds;
      genes[i].shape = kind / 2;
      genes[i].upper = kind % 2 == 1;
    }
    std::vector<NestPlacement> placed;
    decoder.Decode(genes, 0, placed);
    if (decoder.Stopped()) {
      return std::nullopt;
    }
    starts.push_back(genes);
    laid.push_back(placed);
  }
  // The first band of the best starts, of one to four pieces, repeated
  // along the roll.
  std::vector<std::size_t> order(starts.size());
  std::vector<std::pair<double, double>> scores(starts.size());
  const auto rank = [&] {
    order.resize(starts.size());
    scores.resize(starts.size());
    for (std::size_t s = 0; s < starts.size(); ++s) {
      order[s] = s;
      scores[s] = decoder.Score(laid[s]);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t p, std::size_t q) { return Better(scores[p], scores[q]); });
  };
  rank();
  const std::vector<std::size_t> banded(order.begin(),
                                        order.begin() + std::min<std::ptrdiff_t>(6, order.size()));
  for (std::size_t t = 0; t < banded.size(); ++t) {
    const std::size_t s = banded[t];
    for (int band = 1; band <= 4 && band < n; ++band) {
      std::vector<Gene> genes = starts[s];
      for (std::size_t i = static_cast<std::size_t>(band); i < count; ++i) {
        genes[i].follow = band;
      }
      std::vector<NestPlacement> placed(laid[s].begin(), laid[s].begin() + band);
      decoder.Decode(genes, static_cast<std::size_t>(band), placed);
      if (decoder.Stopped()) {
        return std::nullopt;
      }
      starts.push_back(genes);
      laid.push_back(placed);
    }
    decoder.SetDone(0.05 + 0.1 * static_cast<double>(t + 1) / static_cast<double>(banded.size()));
  }
  rank();
  // The beam's layout, to be set against the search's.
  std::vector<Gene> beamGenes;
  if (n <= kBeamMost) {
    const std::optional<std::vector<Gene>> genes =
        Beam(decoder, problem,
             static_cast<std::size_t>(std::clamp(kBeamWork / n, kBeamLeast, kBeamGreatest)));
    if (!genes) {
      return std::nullopt;
    }
    beamGenes = *genes;
  }

  // The greedy starts, then the best two others.
  std::vector<std::size_t> chosen{0, 1, 2};
  for (const std::size_t s : order) {
    if (chosen.size() == kSearches) {
      break;
    }
    bool same = false;
    for (const std::size_t c : chosen) {
      same = same || std::fabs(scores[c].first - scores[s].first) <= kApart;
    }
    if (!same) {
      chosen.push_back(s);
    }
  }

  // Ruin and recreate: a few pieces from one on turned, sent to the other
  // selvage, to the next best place or to follow a band, the rest laid
  // again; kept unless longer.
  const long long budget = 3000 + 20LL * n;
  const long long share = budget / static_cast<long long>(chosen.size());
  long long spent = 0;
  std::vector<Gene> bestGenes = starts[chosen.front()];
  std::pair<double, double> bestScore = scores[chosen.front()];
  std::vector<NestPlacement> best = laid[chosen.front()];
  std::vector<Gene> trial;
  std::vector<NestPlacement> trialPlaced;
  Random random;
  // Each start searched its own way: every kind of change, or mostly the
  // orientations and selvages, with and without taking longer layouts early.
  constexpr std::array<int, 3> kChangeKinds{4, 10, 2};
  constexpr std::array<double, 3> kThresholds{kThreshold, 0, 0};
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    std::vector<Gene> genes = starts[chosen[c]];
    std::vector<NestPlacement> placed = laid[chosen[c]];
    std::pair<double, double> score = scores[chosen[c]];
    const long long until = spent + share;
    while (spent < until) {
      decoder.SetDone(0.15 + 0.85 * static_cast<double>(spent) / static_cast<double>(budget));
      if (decoder.Stopped()) {
        return std::nullopt;
      }
      trial = genes;
      const int at = random.Below(n);
      const int changes = 1 + random.Below(3);
      int lowest = at;
      int highest = at;
      for (int k = 0; k < changes; ++k) {
        const int i = std::min(n - 1, at + random.Below(4));
        lowest = std::min(lowest, i);
        highest = std::max(highest, i);
        Gene& g = trial[static_cast<std::size_t>(i)];
        g.fixed = false;
        const int what = random.Below(kChangeKinds[c % kChangeKinds.size()]);
        if (what == 3) {
          g.follow = g.follow > 0 ? 0 : 1 + random.Below(std::min(4, std::max(1, i)));
        } else if ((what == 0 || what >= 4) && shapes > 1) {
          g.shape = (g.shape + 1 + random.Below(shapes - 1)) % shapes;
        } else if (what == 1 || what >= 4) {
          g.upper = !g.upper;
        } else {
          g.rank = g.rank > 0 ? 0 : 1 + random.Below(2);
        }
      }
      trialPlaced = placed;
      decoder.Decode(trial, static_cast<std::size_t>(lowest), trialPlaced, &placed,
                     static_cast<std::size_t>(highest));
      if (decoder.Stopped()) {
        return std::nullopt;
      }
      spent += n - lowest;
      const std::pair<double, double> s = decoder.Score(trialPlaced);
      // Threshold accepting: a little longer is taken early on, less and
      // less so, to climb out of a layout no single change improves.
      const double threshold = kThresholds[c % kThresholds.size()] * score.first *
                               static_cast<double>(until - spent) / static_cast<double>(share);
      if (!Better(score, s) || s.first < score.first + threshold) {
        genes.swap(trial);
        placed.swap(trialPlaced);
        score = s;
        if (Better(score, bestScore)) {
          bestGenes = genes;
          bestScore = score;
          best = placed;
        }
      }
    }
  }
  // Bands across the roll, each the shortest found for its count of pieces,
  // repeated along the roll; the best of them kept where it is shorter.
  {
    const std::array<NestProblem, 2> turned{Transposed(problem, false), Transposed(problem, true)};
    Decoder acrossLower(turned[0], true, keepGoing);
    Decoder acrossUpper(turned[1], true, keepGoing);
    double longest = 0;
    for (const NestShape& s : problem.shapes) {
      longest = std::max(longest, s.maxX - s.minX);
    }
    struct Candidate {
      std::vector<Gene> genes;
      double estimate;
    };
    std::vector<Candidate> candidates;
    std::vector<NestPlacement> placed;
    const auto consider = [&](const std::vector<NestPlacement>& band) {
      const std::size_t k = band.size();
      if (k == 0) {
        return;
      }
      std::vector<Gene> genes(count);
      for (std::size_t i = 0; i < count; ++i) {
        Gene& g = genes[i];
        if (i < k) {
          g.shape = band[i].shape;
          g.fixed = true;
          g.x = band[i].x;
          g.y = band[i].y;
        } else {
          g.shape = band[i % k].shape;
          g.follow = static_cast<int>(k);
        }
      }
      // Two bands tell the pitch of the rest.
      const std::size_t two = std::min(count, 2 * k);
      const std::vector<Gene> head(genes.begin(), genes.begin() + static_cast<std::ptrdiff_t>(two));
      decoder.Decode(head, 0, placed);
      const std::vector<NestPlacement> first(placed.begin(),
                                             placed.begin() + static_cast<std::ptrdiff_t>(k));
      const double one = decoder.Score(first).first;
      const double both = decoder.Score(placed).first;
      const double bands = static_cast<double>((count + k - 1) / k);
      const double estimate = two == count ? both : one + (bands - 1) * (both - one);
      candidates.push_back({std::move(genes), estimate});
    };
    const double shortest = longest;
    const double tallest = 1.5 * longest;
    for (int a = 0; a < shapes; ++a) {
      for (int b = 0; b < shapes; ++b) {
        for (int way = 0; way < 4; ++way) {
          const bool late = way % 2 == 1;
          const bool upper = way >= 2;
          const auto fits = [&](double length) {
            return BandAcross(upper ? acrossUpper : acrossLower, turned[upper ? 1 : 0], a, b, late,
                              upper, length, problem.widthMm, n);
          };
          const std::vector<NestPlacement> low = fits(shortest);
          const std::vector<NestPlacement> high = fits(tallest);
          consider(low);
          // The least length found for each count beyond.
          const auto least = [&](std::size_t k, double lo, double hi,
                                 std::vector<NestPlacement> found) {
            for (int step = 0; step < 12; ++step) {
              const double middle = 0.5 * (lo + hi);
              std::vector<NestPlacement> band = fits(middle);
              if (band.size() >= k) {
                hi = middle;
                found = std::move(band);
              } else {
                lo = middle;
              }
            }
            consider(found);
          };
          for (std::size_t k = low.size() + 1; k <= high.size(); ++k) {
            least(k, shortest, tallest, high);
          }
          // A few pieces all laid so, across the roll first, in the least
          // length that holds them.
          if (n <= kWholeAcross && high.size() < count && bestScore.first > tallest) {
            std::vector<NestPlacement> all = fits(bestScore.first);
            if (all.size() == count) {
              least(count, tallest, bestScore.first, std::move(all));
            }
          }
          if (decoder.Stopped()) {
            return std::nullopt;
          }
        }
      }
    }
    std::vector<std::size_t> byEstimate(candidates.size());
    for (std::size_t i = 0; i < byEstimate.size(); ++i) {
      byEstimate[i] = i;
    }
    std::stable_sort(byEstimate.begin(), byEstimate.end(), [&](std::size_t p, std::size_t q) {
      return candidates[p].estimate < candidates[q].estimate - kTie;
    });
    for (std::size_t t = 0; t < std::min<std::size_t>(3, byEstimate.size()); ++t) {
      const Candidate& c = candidates[byEstimate[t]];
      decoder.Decode(c.genes, 0, placed);
      if (decoder.Stopped()) {
        return std::nullopt;
      }
      const std::pair<double, double> s = decoder.Score(placed);
      if (Better(s, bestScore)) {
        bestGenes = c.genes;
        bestScore = s;
        best = placed;
      }
    }
  }
  if (!beamGenes.empty()) {
    std::vector<NestPlacement> placed;
    decoder.Decode(beamGenes, 0, placed);
    if (decoder.Stopped()) {
      return std::nullopt;
    }
    const std::pair<double, double> s = decoder.Score(placed);
    if (Better(s, bestScore)) {
      bestGenes = beamGenes;
      bestScore = s;
      best = placed;
    }
  }
  std::vector<Gene>& genes = bestGenes;
  std::vector<NestPlacement>& placed = best;
  const std::pair<double, double> score = bestScore;
  // The fine polygons let the same choices lie closer.
  Decoder fine(problem, false, keepGoing);
  std::vector<NestPlacement> closer;
  fine.Decode(genes, 0, closer);
  if (fine.Stopped()) {
    return std::nullopt;
  }
  if (Better(fine.Score(closer), score)) {
    placed.swap(closer);
  }
  // Recreate the far end: each piece, the furthest first, taken out and laid
  // again where it ends nearest the start line among all the others (in a
  // gap left further back, say), while that shortens the layout.
  std::vector<NestPlacement> others;
  for (int pass = 0; pass < kReinsertPasses; ++pass) {
    std::vector<std::size_t> far(placed.size());
    for (std::size_t i = 0; i < far.size(); ++i) {
      far[i] = i;
    }
    const auto end = [&](const NestPlacement& p) {
      return p.x + problem.shapes[static_cast<std::size_t>(p.shape)].maxX;
    };
    std::stable_sort(far.begin(), far.end(),
                     [&](std::size_t a, std::size_t b) { return end(placed[a]) > end(placed[b]); });
    bool moved = false;
    for (const std::size_t i : far) {
      others.clear();
      for (std::size_t j = 0; j < placed.size(); ++j) {
        if (j != i) {
          others.push_back(placed[j]);
        }
      }
      NestPlacement best = placed[i];
      for (int shape = 0; shape < shapes; ++shape) {
        for (const bool upper : {false, true}) {
          const NestPlacement p = fine.Place(others, shape, upper);
          if (end(p) < end(best) - kApart / 10) {
            best = p;
          }
        }
      }
      if (fine.Stopped()) {
        return std::nullopt;
      }
      if (best.x != placed[i].x || best.y != placed[i].y || best.shape != placed[i].shape) {
        placed[i] = best;
        moved = true;
      }
    }
    if (!moved) {
      break;
    }
  }
  return placed;
}

}  // namespace fabric_nesting
