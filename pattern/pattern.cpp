#include "pattern/pattern.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "pattern/pattern_geometry.h"
#include "pattern/vent_cut.h"

namespace {

// Which allowance an edge of the sew line takes.
enum class EdgeKind { Hem, Seam, Vent };

struct SewVertex {
  PatternPoint p;
  double bulge = 0;  // of the edge to the next vertex
  EdgeKind kind = EdgeKind::Seam;
  // The edge is the straight piece between the overhang arc's end and the
  // panel's bottom corner.
  bool piece = false;
};

// The sew line as it is built, with each edge's allowance class. A vertex
// that repeats its predecessor replaces it: zero-length edges are never kept.
class SewBuilder {
 public:
  void Add(PatternPoint p, EdgeKind kind, double bulge = 0, bool piece = false) {
    if (!vertices_.empty() && vertices_.back().p == p) {
      vertices_.back() = {p, bulge, kind, piece};
      return;
    }
    vertices_.push_back({p, bulge, kind, piece});
  }
  std::vector<SewVertex> Close() {
    while (vertices_.size() > 1 && vertices_.back().p == vertices_.front().p) {
      vertices_.pop_back();
    }
    return vertices_;
  }
  std::size_t Size() const { return vertices_.size(); }

 private:
  std::vector<SewVertex> vertices_;
};

struct SewOutline {
  std::vector<SewVertex> vertices;
  std::size_t apex = 0;  // index of the apex vertex; only without a vent
  bool hasApex = false;
  double bottomY = 0;  // lowest point on the centre line
  double topY = 0;     // top edge, or the apex
  double ventHalfWidth = 0;
  int16_t lastNotchable = 0;  // the highest computed point below the top edge
};

SewOutline BuildSewOutline(const DesignRecord& record, const PatternOptions& options) {
  const int16_t n = record.nPoints;
  const auto X = [&](int i) { return record.dPanelPointArrayX[i] * kMmPerCm; };
  const auto Y = [&](int i) { return record.dPanelPointArrayY[i] * kMmPerCm; };
  SewOutline out;
  SewBuilder sew;

  const double x0 = X(0);
  const double halfWidth = record.dPanelWidth * kMmPerCm / 2;
  const double overhang = record.dOverhang * kMmPerCm;
  // Only an overhang above zero has an arc; the engine treats the rest as none.
  const bool arc = record.dOverhang > 0 && halfWidth > 0;
  // Which allowance the piece between the arc's end and the bottom corner
  // takes: the hem's where it lies on y = 0, the seam's where it continues
  // the side.
  EdgeKind pieceKind = EdgeKind::Hem;
  if (arc) {
    const double o = overhang;
    const double w2 = halfWidth;
    out.bottomY = -o;
    // The circle through (+-w/2, 0) and (0, -o): centre (0, c), radius c + o.
    const double c = (w2 - o) * (w2 + o) / (2 * o);
    const double radius = c + o;
    if (x0 >= w2) {
      // The panel's bottom corner lies beyond the arc's end (a profile that
      // overshoots the rim): a straight piece on y = 0 joins them.
      sew.Add({-w2, 0}, EdgeKind::Hem, 2 * o / (2 * w2));
      sew.Add({w2, 0}, EdgeKind::Hem, 0, true);
      sew.Add({x0, 0}, EdgeKind::Seam);
    } else {
      // The bottom corner lies inside the arc's end (a profile that stops
      // short of the rim): the arc is cut where the panel's sides, continued
      // straight down, meet it, so that no sliver of zero width remains.
      const double root = std::sqrt((radius - x0) * (radius + x0));
      const double yEnd = (x0 - w2) * (x0 + w2) / (c + root);
      sew.Add({-x0, yEnd}, EdgeKind::Hem, x0 / (radius + root));
      pieceKind = EdgeKind::Seam;
      sew.Add({x0, yEnd}, pieceKind, 0, true);
      sew.Add({x0, 0}, EdgeKind::Seam);
    }
  } else {
    sew.Add({-x0, 0}, EdgeKind::Hem);
    sew.Add({x0, 0}, EdgeKind::Seam);
  }

  std::optional<VentCut> vent;
  if (options.dVentDiameter > 0) {
    vent = FindVentCut(record, options.dVentDiameter * kMmPerCm);
  }
  if (vent) {
    const int16_t below = vent->below;
    for (int i = 1; i <= below; ++i) {
      sew.Add({X(i), Y(i)}, EdgeKind::Seam);
    }
    const bool cutAtPoint = vent->right == PatternPoint{X(below), Y(below)};
    sew.Add(vent->right, EdgeKind::Vent);
    sew.Add({-vent->right.x, vent->right.y}, EdgeKind::Seam);
    for (int i = cutAtPoint ? below - 1 : below; i >= 1; --i) {
      sew.Add({-X(i), Y(i)}, EdgeKind::Seam);
    }
    out.topY = vent->right.y;
    out.ventHalfWidth = vent->right.x;
    out.lastNotchable = static_cast<int16_t>(cutAtPoint ? below - 1 : below);
  } else {
    for (int i = 1; i < n; ++i) {
      sew.Add({X(i), Y(i)}, EdgeKind::Seam);
    }
    out.apex = sew.Size() - 1;
    out.hasApex = true;
    for (int i = n - 2; i >= 1; --i) {
      sew.Add({-X(i), Y(i)}, EdgeKind::Seam);
    }
    out.topY = Y(n - 1);
    out.lastNotchable = static_cast<int16_t>(n - 2);
  }

  if (arc) {
    // The bottom's left part: back to the arc's start.
    sew.Add({-x0, 0}, pieceKind, 0, true);
  }
  out.vertices = sew.Close();
  return out;
}

// ---- The offset: every edge moved outward by its allowance, mitred. ----

struct OffsetEdge {
  PatternPoint from, to;  // on the sew line
  double allowance = 0;
  bool arc = false;
  // Line: unit direction and outward normal. The apex cap has no length of
  // its own and runs across the centre line towards -x.
  PatternPoint d, n;
  // Arc.
  EdgeArc circle;
  double sewBulge = 0;
  // The straight piece between the overhang arc and a side: where the
  // profile overshoots the rim (on y = 0) or stops short of it (upright).
  bool piece = false;
};

// A corner: where one offset edge ends and the next begins; two points where
// the two are joined by a short straight step instead of a mitre.
struct Corner {
  PatternPoint first, last;
  bool step = false;
};

// A mitre longer than this many allowances becomes a step or a bevel: only
// nearly parallel edges with different allowances, or a needle-sharp corner,
// get there.
constexpr double kMitreLimit = 4;

PatternPoint ArcTangent(const OffsetEdge& e, PatternPoint at) {
  const PatternPoint u = at - e.circle.centre;
  const double r = Length(u);
  const PatternPoint t{-u.y / r, u.x / r};
  return e.sewBulge > 0 ? t : -1.0 * t;
}

PatternPoint ArcOffsetPoint(const OffsetEdge& e, PatternPoint at) {
  const PatternPoint u = at - e.circle.centre;
  const double r = Length(u);
  const double k = (e.sewBulge > 0 ? (r + e.allowance) : (r - e.allowance)) / r;
  return e.circle.centre + k * u;
}

Corner StepCorner(const OffsetEdge& a, const OffsetEdge& b) {
  Corner c;
  c.first = a.arc ? ArcOffsetPoint(a, a.to) : a.to + a.allowance * a.n;
  c.last = b.arc ? ArcOffsetPoint(b, b.from) : b.from + b.allowance * b.n;
  c.step = !(c.first == c.last);
  return c;
}

Corner PointCorner(PatternPoint p) {
  return {p, p, false};
}

// Where a line edge's offset (through `base`, along d) meets an arc edge's
// offset circle: of the two meetings, the point nearer the arc's own offset
// end. Nothing when they miss.
std::optional<PatternPoint> LineMeetsCircle(PatternPoint base, PatternPoint d, PatternPoint n,
                                            const OffsetEdge& arc, PatternPoint sewCorner,
                                            PatternPoint arcEnd, bool adjacent,
                                            double lineAllowance) {
  const PatternPoint g = base - arc.circle.centre;
  const double rho = arc.circle.radius + (arc.sewBulge > 0 ? arc.allowance : -arc.allowance);
  const double gn = Dot(g, n);
  double rhoMinus = rho - gn;
  if (adjacent) {
    // rho - gn = (|u| - n.u) + (a_arc - a_line) with u the radius to the
    // shared corner; |u| - n.u = (n x u)^2 / (|u| + n.u) keeps a nearly
    // tangent meeting of a very flat arc accurate.
    const PatternPoint u = sewCorner - arc.circle.centre;
    const double ru = Length(u);
    const double nu = Dot(n, u);
    if (ru + nu > 0 && arc.sewBulge > 0) {
      const double cr = Cross(n, u);
      rhoMinus = cr * cr / (ru + nu) + (arc.allowance - lineAllowance);
    }
  }
  const double disc = rhoMinus * (rho + gn);
  if (!(disc >= 0)) {
    return std::nullopt;
  }
  const double gd = Dot(g, d);
  const double root = std::sqrt(disc);
  // Of the two meetings, the one nearer the arc's own offset end.
  const PatternPoint p1 = base + (-gd + root) * d;
  const PatternPoint p2 = base + (-gd - root) * d;
  const PatternPoint end = ArcOffsetPoint(arc, arcEnd);
  return Length(p1 - end) <= Length(p2 - end) ? p1 : p2;
}

// scale: the allowance that bounds a sensible mitre; after an edge between
// the two was dropped, the larger of all three.
Corner MakeCorner(const OffsetEdge& a, const OffsetEdge& b, double scale) {
  const bool adjacent = a.to == b.from;
  if (adjacent && a.allowance == 0 && b.allowance == 0) {
    return PointCorner(a.to);
  }
  const double larger = std::max({a.allowance, b.allowance, scale});
  const PatternPoint v = a.to;
  if (!a.arc && !b.arc) {
    const double s = Cross(a.d, b.d);
    const double c = Dot(a.d, b.d);
    std::optional<PatternPoint> q;
    if (adjacent && a.allowance == b.allowance && 1 + c > 1e-9) {
      // Equal allowances: the bisector form, exact for collinear edges.
      q = (a.allowance / (1 + c)) * (a.n + b.n);
    } else if (std::fabs(s) > 1e-12) {
      const double bOffset = Dot(b.n, b.from - v) + b.allowance;
      q = (1 / s) * (bOffset * a.d - a.allowance * b.d);
    }
    const bool convex = s > 0 || (s == 0 && c > 0);
    if (q && std::isfinite(q->x) && std::isfinite(q->y) &&
        (!convex || Length(*q) <= kMitreLimit * larger)) {
      return PointCorner(v + *q);
    }
    return StepCorner(a, b);
  }
  if (a.arc && b.arc) {
    return StepCorner(a, b);
  }
  std::optional<PatternPoint> p;
  double turn = 0;
  if (a.arc) {
    p = LineMeetsCircle(b.from + b.allowance * b.n, b.d, b.n, a, v, a.to, adjacent, b.allowance);
    turn = Cross(ArcTangent(a, a.to), b.d);
  } else {
    p = LineMeetsCircle(a.to + a.allowance * a.n, a.d, a.n, b, v, b.from, adjacent, a.allowance);
    turn = Cross(a.d, ArcTangent(b, b.from));
  }
  if (p && std::isfinite(p->x) && std::isfinite(p->y) &&
      (turn <= 0 || Length(*p - v) <= kMitreLimit * larger)) {
    return PointCorner(*p);
  }
  return StepCorner(a, b);
}

double SegmentDistance(PatternPoint p, PatternPoint a, PatternPoint b) {
  const PatternPoint ab = b - a;
  const double length2 = Dot(ab, ab);
  const double t = length2 > 0 ? std::clamp(Dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
  return Length(p - (a + t * ab));
}

// The corner where a side's offset line meets the offset arc directly, past
// the straight piece between them, for a piece shorter than a cutter can
// show (a profile that ends on the rim but for rounding): it has no offset
// of its own, which would leave a ledge in the corner. Nothing for a longer
// piece, for a corner beyond the mitre limit, or where the meeting would cut
// into the piece's allowance (a hem without allowance, which the side's
// offset line would meet above the hem line).
std::optional<Corner> CornerPastPiece(const OffsetEdge& before, const OffsetEdge& piece,
                                      const OffsetEdge& after) {
  const double tolerance = std::min(0.01, 1e-3 * piece.allowance);
  if (before.arc == after.arc || !(Length(piece.to - piece.from) <= tolerance)) {
    return std::nullopt;
  }
  const Corner c = MakeCorner(before, after, piece.allowance);
  if (c.step) {
    return std::nullopt;
  }
  const PatternPoint p = c.first;
  if (!(Dot(p - piece.from, piece.n) > 0) ||
      !(SegmentDistance(p, piece.from, piece.to) >= piece.allowance - tolerance)) {
    return std::nullopt;
  }
  return c;
}

// The included angle of an offset arc from `from` to `to`, taken near the
// sew arc's own angle.
double OffsetArcAngle(const OffsetEdge& e, PatternPoint from, PatternPoint to) {
  const PatternPoint us = from - e.circle.centre;
  const PatternPoint ue = to - e.circle.centre;
  const double raw = std::atan2(Cross(us, ue), Dot(us, ue));
  constexpr double kTurn = 2 * kGeometryPi;
  return raw + kTurn * std::round((e.circle.sweep - raw) / kTurn);
}

bool OffsetValid(const OffsetEdge& e, PatternPoint from, PatternPoint to) {
  if (e.arc) {
    const double angle = OffsetArcAngle(e, from, to);
    return e.sewBulge > 0 ? angle > 0 : angle < 0;
  }
  return Dot(to - from, e.d) > 0;
}

std::vector<OffsetEdge> OffsetEdges(const SewOutline& sew, const PatternOptions& options) {
  const auto allowance = [&](EdgeKind kind) {
    switch (kind) {
      case EdgeKind::Hem:
        return options.dHemAllowance * kMmPerCm;
      case EdgeKind::Vent:
        return options.dVentAllowance * kMmPerCm;
      case EdgeKind::Seam:
        break;
    }
    return options.dSeamAllowance * kMmPerCm;
  };
  std::vector<OffsetEdge> edges;
  const std::size_t count = sew.vertices.size();
  edges.reserve(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const SewVertex& v = sew.vertices[i];
    OffsetEdge e;
    e.from = v.p;
    e.to = sew.vertices[(i + 1) % count].p;
    e.allowance = allowance(v.kind);
    if (v.bulge != 0) {
      e.arc = true;
      e.sewBulge = v.bulge;
      e.circle = ArcOfEdge(e.from, e.to, v.bulge);
    } else {
      const PatternPoint chord = e.to - e.from;
      const double length = Length(chord);
      e.d = (1 / length) * chord;
      e.n = OutwardNormal(e.d);
    }
    e.piece = v.piece;
    if (sew.hasApex && i == sew.apex) {
      // The sides would meet in a mitre several allowances above the apex:
      // a straight cap across the centre line at the top allowance instead.
      OffsetEdge cap;
      cap.from = v.p;
      cap.to = v.p;
      cap.allowance = options.dVentAllowance * kMmPerCm;
      cap.d = {-1, 0};
      cap.n = OutwardNormal(cap.d);
      edges.push_back(cap);
    }
    edges.push_back(e);
  }
  return edges;
}

Outline CutOutline(const SewOutline& sew, const PatternOptions& options) {
  std::vector<OffsetEdge> edges = OffsetEdges(sew, options);
  const std::size_t m = edges.size();
  std::vector<std::size_t> next(m), prev(m);
  for (std::size_t i = 0; i < m; ++i) {
    next[i] = (i + 1) % m;
    prev[i] = (i + m - 1) % m;
  }
  // start[i]: the corner where edge i's offset begins.
  std::vector<Corner> start(m);
  for (std::size_t i = 0; i < m; ++i) {
    start[i] = MakeCorner(edges[prev[i]], edges[i], 0);
  }
  std::vector<bool> live(m, true);
  std::size_t liveCount = m;
  for (std::size_t i = 0; i < m && m > 3; ++i) {
    if (!edges[i].piece) {
      continue;
    }
    const std::optional<Corner> past = CornerPastPiece(edges[prev[i]], edges[i], edges[next[i]]);
    if (past) {
      live[i] = false;
      --liveCount;
      next[prev[i]] = next[i];
      prev[next[i]] = prev[i];
      start[next[i]] = *past;
    }
  }
  // An edge whose offset runs backwards has been overtaken by its neighbours
  // (a short edge at an inward corner, or the apex cap above the sides'
  // mitre): drop it and let the neighbours meet.
  std::vector<std::size_t> work(m);
  for (std::size_t i = 0; i < m; ++i) {
    work[i] = m - 1 - i;
  }
  // Two edges still close an outline when one is the arc (a wide seam on a
  // short panel can leave just the hem arc and the top edge).
  while (!work.empty() && liveCount > 2) {
    const std::size_t i = work.back();
    work.pop_back();
    if (!live[i]) {
      continue;
    }
    if (OffsetValid(edges[i], start[i].last, start[next[i]].first)) {
      continue;
    }
    live[i] = false;
    --liveCount;
    const std::size_t p = prev[i];
    const std::size_t q = next[i];
    next[p] = q;
    prev[q] = p;
    start[q] = MakeCorner(edges[p], edges[q], edges[i].allowance);
    work.push_back(p);
    work.push_back(q);
  }

  std::size_t first = 0;
  while (!live[first]) {
    ++first;
  }
  Outline cut;
  cut.reserve(liveCount + 8);
  const auto add = [&](PatternPoint p, double bulge) {
    if (!cut.empty() && cut.back().x == p.x && cut.back().y == p.y) {
      cut.back().bulge = bulge;
      return;
    }
    cut.push_back({p, bulge});
  };
  std::size_t i = first;
  do {
    const Corner& c = start[i];
    if (c.step) {
      add(c.first, 0);
    }
    double bulge = 0;
    const OffsetEdge& e = edges[i];
    if (e.arc) {
      const PatternPoint to = start[next[i]].first;
      if (e.allowance == 0 && c.last == e.from && to == e.to) {
        bulge = e.sewBulge;
      } else {
        bulge = std::tan(OffsetArcAngle(e, c.last, to) / 4);
      }
    }
    add(c.last, bulge);
    i = next[i];
  } while (i != first);
  while (cut.size() > 1 && cut.back().x == cut.front().x && cut.back().y == cut.front().y) {
    cut.pop_back();
  }
  return cut;
}

}  // namespace

Outline OffsetOutline(const Outline& outline, double distanceMm) {
  if (outline.size() < 3 || !(distanceMm > 0)) {
    return outline;
  }
  // The cut line's own builder, every edge a seam of this allowance: the
  // same mitres, steps and overtaken edges as the cut line itself.
  SewOutline edges;
  for (const OutlineVertex& v : outline) {
    edges.vertices.push_back({v, v.bulge, EdgeKind::Seam, false});
  }
  PatternOptions options;
  options.dSeamAllowance = distanceMm / kMmPerCm;
  return CutOutline(edges, options);
}

namespace {

// ---- Bounds ----

void Extend(GorePattern& g, PatternPoint p) {
  g.bounds.minX = std::min(g.bounds.minX, p.x);
  g.bounds.maxX = std::max(g.bounds.maxX, p.x);
  g.bounds.minY = std::min(g.bounds.minY, p.y);
  g.bounds.maxY = std::max(g.bounds.maxY, p.y);
}

void SetBounds(GorePattern& g) {
  const Outline& cut = g.cutLine;
  if (cut.empty()) {
    return;
  }
  g.bounds.minX = g.bounds.maxX = cut.front().x;
  g.bounds.minY = g.bounds.maxY = cut.front().y;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const OutlineVertex& a = cut[i];
    const OutlineVertex& b = cut[(i + 1) % cut.size()];
    Extend(g, {a.x, a.y});
    if (a.bulge == 0 || (a.x == b.x && a.y == b.y)) {
      continue;
    }
    // An arc also reaches its circle's extremes that lie within its sweep.
    const EdgeArc arc = ArcOfEdge(a, b);
    const double start = arc.startAngle;
    constexpr double kQuarter = kGeometryPi / 2;
    for (int k = -8; k <= 8; ++k) {
      const double axis = k * kQuarter;
      const double along = arc.sweep > 0 ? axis - start : start - axis;
      if (along > 0 && along < std::fabs(arc.sweep)) {
        Extend(g, arc.centre + arc.radius * PatternPoint{std::cos(axis), std::sin(axis)});
      }
    }
  }
}

// ---- Marks ----

PatternPoint Bisector(PatternPoint before, PatternPoint at, PatternPoint after) {
  const PatternPoint d1 = (1 / Length(at - before)) * (at - before);
  const PatternPoint d2 = (1 / Length(after - at)) * (after - at);
  const PatternPoint n1 = OutwardNormal(d1);
  const PatternPoint n2 = OutwardNormal(d2);
  return (1 / (1 + Dot(d1, d2))) * (n1 + n2);
}

// The vent edge's label, turned along the centre line on its right, its
// far end a little below the vent edge: clear of the centre line's
// dimension line and its ticks, which a label across the top would cross.
// Where the top is too narrow for it, lower, where the panel has widened.
template <typename HalfWidthAt>
PatternLabel VentLabel(double top, double edgeMm, double ventMm, const HalfWidthAt& halfWidthAt) {
  constexpr double kGap = 3;
  const double x = kGap + kLabelTextHeightMm;
  double upper = top - kGap;
  for (int step = 0; step < 200 && halfWidthAt(upper) < x + kGap; ++step) {
    upper -= kLabelTextHeightMm;
  }
  PatternLabel label{LabelKind::VentWidth, {x, upper - kVentLabelRunMm / 2}, 90, edgeMm};
  label.wholeMm = ventMm;
  return label;
}

// The centre line's dimension line and, beside it, parallel, the grain line
// from `grainFrom` up to 0.3 of the centre line below the top, `grainX` out,
// with an arrowhead at each end: two strokes back from the tip, either side.
template <typename HalfWidthAt>
void AddCentreAndGrain(GorePattern& g, double bottom, double top, double grainFrom, double grainX,
                       const HalfWidthAt& halfWidthAt) {
  const double grainTop = top - 0.3 * (top - bottom);
  g.grainLine = {{grainX, grainFrom}, {grainX, grainTop}};
  for (const bool up : {true, false}) {
    const PatternPoint tip = up ? g.grainLine.to : g.grainLine.from;
    const double angle = up ? kGeometryPi / 2 : -kGeometryPi / 2;
    for (const double side : {-1.0, 1.0}) {
      const double a = angle + kGeometryPi + side * kGrainHeadAngle;
      g.grainHead.push_back({tip, tip + kGrainHeadMm * PatternPoint{std::cos(a), std::sin(a)}});
    }
  }
  const double tick = std::min(kGrainHeadMm / 2, std::max(halfWidthAt(top - 1), 0.5));
  g.centreDimension = {
      {{0, bottom}, {0, top}}, {{-tick, bottom}, {tick, bottom}}, {{-tick, top}, {tick, top}}};
}

// The centre line's length left of it and "Grain" beside the grain line,
// both turned along them, `gap` clear.
void AddCentreAndGrainLabels(GorePattern& g, double bottom, double length, double gap) {
  g.labels.push_back(
      {LabelKind::CentreLineLength, {-gap, bottom + length / 2}, 90, g.dCentreLineLengthMm});
  g.labels.push_back(
      {LabelKind::Grain,
       {g.grainLine.from.x + gap + kLabelTextHeightMm, (g.grainLine.from.y + g.grainLine.to.y) / 2},
       90,
       0});
}

void AddMarks(GorePattern& g, const DesignRecord& record, const SewOutline& sew) {
  const double bottom = sew.bottomY;
  const double top = sew.topY;
  const double length = top - bottom;
  g.dCentreLineLengthMm = length;
  g.dHemWidthMm = 2 * record.dPanelPointArrayX[0] * kMmPerCm;
  g.dVentWidthMm = 2 * sew.ventHalfWidth;
  const auto P = [&](int i) {
    return PatternPoint{record.dPanelPointArrayX[i] * kMmPerCm,
                        record.dPanelPointArrayY[i] * kMmPerCm};
  };
  // The panel's half-width at a height: the right side, straight between
  // computed points.
  const auto halfWidthAt = [&](double y) {
    for (int i = 0; i + 1 < record.nPoints; ++i) {
      const PatternPoint a = P(i);
      const PatternPoint b = P(i + 1);
      if (y >= a.y && y <= b.y && b.y > a.y) {
        return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
      }
    }
    return y < 0 ? P(0).x : 0.0;
  };
  // The centre line carries its dimension line; the grain line runs beside
  // it, parallel, a third of the way out where the panel is narrowest along
  // it, so that neither covers the other.
  const double grainTop = top - 0.3 * length;
  const double grainX = halfWidthAt(grainTop) / 3;
  AddCentreAndGrain(g, bottom, top, std::max(bottom + 0.2 * length, 0.0), grainX, halfWidthAt);
  const double corner = record.dPanelPointArrayX[0] * kMmPerCm;
  g.bottomChord = {{{-corner, 0}, {corner, 0}}};
  for (const PatternLine& stroke : MidpointSymbol({0, 0}, std::min(kMidpointRingMm, corner / 4))) {
    g.bottomChord.push_back(stroke);
  }

  // Notches at evenly spaced computed points between the bottom corner and
  // the top edge, the same on both sides: where neighbouring gores line up.
  // Each is a snip in from the cut line towards its computed point, never
  // past half the allowance, so that no snip reaches the seam.
  const int interior = sew.lastNotchable;
  const int count = std::min(20, std::max(0, interior));
  const double seam = g.options.dSeamAllowance * kMmPerCm;
  for (int k = 1; k <= count; ++k) {
    const int i = (k * (interior + 1) + (count + 1) / 2) / (count + 1);
    const PatternPoint at = P(i);
    // The mitre's vector: at + seam * across lies on the cut line.
    const PatternPoint across = Bisector(P(i - 1), at, P(i + 1));
    const PatternPoint inward = (-1 / Length(across)) * across;
    const PatternPoint from = at + seam * across;
    // Without an allowance the cut line is the sew line, and the snip goes
    // into the panel, short of its middle.
    const double depth =
        seam > 0 ? std::min(kNotchDepthMm, seam / 2) : std::min(kNotchDepthMm, at.x / 2);
    const PatternPoint to = from + depth * inward;
    g.notches.push_back({from, to});
    g.notches.push_back({{-from.x, from.y}, {-to.x, to.y}});
  }

  const double gap = 3;
  AddCentreAndGrainLabels(g, bottom, length, gap);
  // The hem's length along the arc, inside it, turned with it; the bottom
  // width on its chord. Both halfway out on the right, off the centre line's
  // dimension line; the width higher up where the arc is too shallow there.
  const double x0 = P(0).x;
  double widthY = gap;
  g.dHemLengthMm = g.dHemWidthMm;
  for (std::size_t i = 0; i < sew.vertices.size(); ++i) {
    const SewVertex& v = sew.vertices[i];
    if (v.bulge == 0) {
      continue;
    }
    const EdgeArc arc = ArcOfEdge(v.p, sew.vertices[(i + 1) % sew.vertices.size()].p, v.bulge);
    g.dHemLengthMm = arc.radius * std::fabs(arc.sweep);
    const double x = std::min(x0, std::fabs(v.p.x)) / 2;
    const PatternPoint on{x, arc.centre.y - std::sqrt((arc.radius - x) * (arc.radius + x))};
    const PatternPoint inward = (1 / arc.radius) * (arc.centre - on);
    const double angle = std::atan2(on.x - arc.centre.x, arc.centre.y - on.y);
    g.labels.push_back(
        {LabelKind::HemLength, on + gap * inward, angle * 180 / kGeometryPi, g.dHemLengthMm});
    widthY = std::max(gap, on.y + 2 * gap + kLabelTextHeightMm);
  }
  g.labels.push_back({LabelKind::HemWidth, {x0 / 2, widthY}, 0, g.dHemWidthMm});
  if (g.dVentWidthMm > 0) {
    g.labels.push_back(
        VentLabel(top, g.dVentWidthMm, g.options.dVentDiameter * kMmPerCm, halfWidthAt));
  }
}

// ---- A family's piece ----

SewOutline PieceSewOutline(const CanopyPiece& piece) {
  SewOutline out;
  SewBuilder sew;
  for (const PieceVertex& v : piece.outline) {
    EdgeKind kind = EdgeKind::Seam;
    if (v.edge == PieceEdge::Hem) {
      kind = EdgeKind::Hem;
    } else if (v.edge == PieceEdge::Vent) {
      kind = EdgeKind::Vent;
    }
    sew.Add({v.x * kMmPerCm, v.y * kMmPerCm}, kind, v.bulge);
  }
  out.vertices = sew.Close();
  out.bottomY = out.topY = out.vertices.empty() ? 0 : out.vertices.front().p.y;
  for (const SewVertex& v : out.vertices) {
    out.bottomY = std::min(out.bottomY, v.p.y);
    out.topY = std::max(out.topY, v.p.y);
  }
  return out;
}

// The piece's half-width at a height: the nearest crossing of its outline
// right of the centre line (chords for arcs, which no family has on its sides).
double PieceHalfWidthAt(const std::vector<SewVertex>& v, double y) {
  double best = 0;
  bool found = false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const PatternPoint a = v[i].p;
    const PatternPoint b = v[(i + 1) % v.size()].p;
    if ((y < a.y && y < b.y) || (y > a.y && y > b.y) || a.y == b.y) {
      continue;
    }
    const double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
    if (x > 0 && (!found || x < best)) {
      best = x;
      found = true;
    }
  }
  return best;
}

void AddPieceMarks(GorePattern& g, const CanopyPiece& piece, const SewOutline& sew) {
  const std::vector<SewVertex>& v = sew.vertices;
  const double bottom = sew.bottomY;
  const double top = sew.topY;
  const double length = top - bottom;
  g.dCentreLineLengthMm = length;
  g.dHemWidthMm = Length(v[1].p - v[0].p);
  g.dHemLengthMm = g.dHemWidthMm;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].kind == EdgeKind::Vent) {
      g.dVentWidthMm = Length(v[(i + 1) % v.size()].p - v[i].p);
    }
  }
  const double grainTop = top - 0.3 * length;
  const double grainX = PieceHalfWidthAt(v, grainTop) / 3;
  AddCentreAndGrain(g, bottom, top, bottom + 0.2 * length, grainX,
                    [&](double y) { return PieceHalfWidthAt(v, y); });

  // A line point: a stroke from the corner into the piece along the corner's
  // bisector, with a tick across its inner end, so that it reads apart from
  // a notch and stays inside the cut line whatever the allowances.
  const std::size_t n = piece.outline.size();
  for (std::size_t i = 0; i < n && n == v.size(); ++i) {
    if (!piece.outline[i].linePoint) {
      continue;
    }
    const PatternPoint at = v[i].p;
    const PatternPoint before = v[(i + n - 1) % n].p;
    const PatternPoint after = v[(i + 1) % n].p;
    const PatternPoint across = Bisector(before, at, after);
    const PatternPoint inward = (-1 / Length(across)) * across;
    const double shortest = std::min(Length(at - before), Length(after - at));
    const double reach = std::min(6.0, shortest / 4);
    const PatternPoint end = at + reach * inward;
    const PatternPoint side{-inward.y, inward.x};
    g.linePoints.push_back(at);
    g.notches.push_back({at, end});
    g.notches.push_back({end - (reach / 3) * side, end + (reach / 3) * side});
  }

  const double gap = 3;
  AddCentreAndGrainLabels(g, bottom, length, gap);
  g.labels.push_back(
      {LabelKind::HemWidth,
       {(v[0].p.x + v[1].p.x) / 2 + std::fabs(v[1].p.x - v[0].p.x) / 4, bottom + 2 * gap},
       0,
       g.dHemWidthMm});
  if (g.dVentWidthMm > 0) {
    g.labels.push_back(
        VentLabel(top, g.dVentWidthMm, 0, [&](double y) { return PieceHalfWidthAt(v, y); }));
  }
}

}  // namespace

GorePattern BuildCanopyPattern(const CanopyParameters& parameters, const PatternOptions& options) {
  const CanopyShape shape = BuildCanopy(parameters);
  GorePattern g;
  g.options = options;
  g.canopy = parameters;
  g.nPanels = static_cast<int16_t>(shape.piece.count);
  const SewOutline sew = PieceSewOutline(shape.piece);
  if (sew.vertices.size() < 3) {
    return g;
  }
  for (const SewVertex& v : sew.vertices) {
    g.sewLine.push_back({v.p, v.bulge});
  }
  const bool noAllowance =
      options.dSeamAllowance == 0 && options.dHemAllowance == 0 && options.dVentAllowance == 0;
  g.cutLine = noAllowance ? g.sewLine : CutOutline(sew, options);
  SetBounds(g);
  AddPieceMarks(g, shape.piece, sew);
  // A gore whose sides meet at the top: one vertex there, the sides' mitre
  // (or their step) above it.
  int atTop = 0;
  for (const SewVertex& v : sew.vertices) {
    atTop += v.p.y == sew.topY ? 1 : 0;
  }
  g.hasApex = atTop == 1;
  if (g.hasApex) {
    g.dApexCutMm = g.bounds.maxY - sew.topY;
  }
  return g;
}

GorePattern BuildPattern(const DesignRecord& record, const PatternOptions& options) {
  GorePattern g;
  g.options = options;
  g.nPanels = record.nPanels;
  const auto n = static_cast<std::size_t>(std::max<int>(record.nPoints, 0));
  if (n < 2 || record.dPanelPointArrayX.size() < n || record.dPanelPointArrayY.size() < n ||
      record.nPanels < 1) {
    return g;  // no completed run: nothing to cut
  }
  const SewOutline sew = BuildSewOutline(record, options);
  for (const SewVertex& v : sew.vertices) {
    g.sewLine.push_back({v.p, v.bulge});
  }
  const bool noAllowance =
      options.dSeamAllowance == 0 && options.dHemAllowance == 0 && options.dVentAllowance == 0;
  g.cutLine = noAllowance ? g.sewLine : CutOutline(sew, options);
  SetBounds(g);
  AddMarks(g, record, sew);
  g.hasApex = sew.hasApex;
  if (sew.hasApex && !g.cutLine.empty()) {
    g.dApexCutMm = g.bounds.maxY - sew.topY;
    // The cap is a straight edge across the centre line at the top.
    for (std::size_t i = 0; i < g.cutLine.size(); ++i) {
      const OutlineVertex& a = g.cutLine[i];
      const OutlineVertex& b = g.cutLine[(i + 1) % g.cutLine.size()];
      g.apexCapped = g.apexCapped || (a.bulge == 0 && a.y == g.bounds.maxY &&
                                      b.y == g.bounds.maxY && a.x > 0 && b.x < 0);
    }
  }
  return g;
}

std::vector<PatternLine> MidpointSymbol(PatternPoint at, double ringMm) {
  std::vector<PatternLine> strokes;
  constexpr int kSides = 24;
  for (int k = 0; k < kSides; ++k) {
    const double a = 2 * kGeometryPi * k / kSides;
    const double b = 2 * kGeometryPi * (k + 1) / kSides;
    strokes.push_back({at + ringMm * PatternPoint{std::cos(a), std::sin(a)},
                       at + ringMm * PatternPoint{std::cos(b), std::sin(b)}});
  }
  const double arm = 1.6 * ringMm;
  strokes.push_back({at - PatternPoint{arm, 0}, at + PatternPoint{arm, 0}});
  strokes.push_back({at - PatternPoint{0, arm}, at + PatternPoint{0, arm}});
  return strokes;
}

void OrientGrainLine(GorePattern& g, double angle) {
  const PatternPoint u{std::cos(angle), std::sin(angle)};
  // Along the centre line the line BuildPattern drew stands.
  if (std::fabs(u.x) < 1e-12 || g.sewLine.size() < 3) {
    return;
  }
  const std::vector<PatternPoint> sew = SampleOutline(g.sewLine, 0.1);
  // Where a line through p along d crosses the sew line: the parameters t
  // of p + t d, in order.
  const auto crossings = [&](PatternPoint p, PatternPoint d) {
    std::vector<double> ts;
    for (std::size_t i = 0; i < sew.size(); ++i) {
      const PatternPoint a = sew[i];
      const PatternPoint b = sew[(i + 1) % sew.size()];
      const double denominator = Cross(d, b - a);
      if (denominator == 0) {
        continue;
      }
      const double t = Cross(a - p, b - a) / denominator;
      const double along = Cross(a - p, d) / denominator;
      if (along >= 0 && along < 1) {
        ts.push_back(t);
      }
    }
    std::sort(ts.begin(), ts.end());
    return ts;
  };
  // The line keeps right of the centre line, clear of its dimension line and
  // of the vent edge's label, above the bottom width's label and this far
  // inside the sew line, heads included.
  constexpr double kInside = kGrainHeadMm + 2;
  constexpr double kRightOfCentre = kLabelTextHeightMm + 4;
  double lowest = g.bounds.minY;
  for (const PatternLabel& label : g.labels) {
    if (label.kind == LabelKind::HemWidth) {
      lowest = std::max(lowest, label.at.y + kLabelTextHeightMm + 2);
    }
  }
  const double longest = std::max(g.dCentreLineLengthMm / 2, 0.0);
  PatternLine best{};
  double bestLength = -1;
  const double bottom = std::max(lowest, g.bounds.minY);
  const double top = g.bounds.maxY;
  for (int k = 1; k < 40; ++k) {
    const double y = bottom + (top - bottom) * k / 40;
    const std::vector<double> across = crossings({0, y}, {1, 0});
    const auto right = std::upper_bound(across.begin(), across.end(), 0.0);
    if (right == across.end()) {
      continue;
    }
    const PatternPoint m{(kRightOfCentre + *right) / 2, y};
    const std::vector<double> ts = crossings(m, u);
    const auto after = std::upper_bound(ts.begin(), ts.end(), 0.0);
    if (after == ts.end() || after == ts.begin()) {
      continue;
    }
    double t1 = *(after - 1) + kInside;
    double t2 = *after - kInside;
    // x >= kRightOfCentre and y >= lowest along the line.
    const auto atLeast = [&](double value, double least, double along) {
      const double t = (least - value) / along;
      if (along > 0) {
        t1 = std::max(t1, t);
      } else if (along < 0) {
        t2 = std::min(t2, t);
      }
    };
    atLeast(m.x, kRightOfCentre, u.x);
    atLeast(m.y, lowest, u.y);
    if (t2 - t1 > longest) {
      const double middle = (t1 + t2) / 2;
      t1 = middle - longest / 2;
      t2 = middle + longest / 2;
    }
    if (t2 - t1 > bestLength) {
      bestLength = t2 - t1;
      best = {m + t1 * u, m + t2 * u};
    }
  }
  if (bestLength <= 2 * kGrainHeadMm) {
    return;  // no room for it off the centre line: the line along it stands
  }
  g.grainLine = best;
  g.grainHead.clear();
  for (const bool end : {true, false}) {
    const PatternPoint tip = end ? best.to : best.from;
    const double back = end ? angle + kGeometryPi : angle;
    for (const double side : {-1.0, 1.0}) {
      const double a = back + side * kGrainHeadAngle;
      g.grainHead.push_back({tip, tip + kGrainHeadMm * PatternPoint{std::cos(a), std::sin(a)}});
    }
  }
  // The word above the line, read from below or from the right.
  double degrees = angle * 180 / kGeometryPi;
  while (degrees > 90) {
    degrees -= 180;
  }
  while (degrees <= -90) {
    degrees += 180;
  }
  const double turned = degrees * kGeometryPi / 180;
  const PatternPoint normal{-std::sin(turned), std::cos(turned)};
  for (PatternLabel& label : g.labels) {
    if (label.kind == LabelKind::Grain) {
      label.at = 0.5 * (best.from + best.to) + 3.0 * normal;
      label.angleDegrees = degrees;
    }
  }
}

std::vector<PatternPoint> SampleOutline(const Outline& outline, double maxChordError,
                                        double minSpacing) {
  std::vector<PatternPoint> points;
  points.reserve(outline.size());
  const auto keep = [&](PatternPoint p) {
    if (points.empty() || minSpacing <= 0 || Length(p - points.back()) >= minSpacing) {
      points.push_back(p);
    }
  };
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    keep(a);
    if (a.bulge == 0) {
      continue;
    }
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    if (a.x == b.x && a.y == b.y) {
      continue;  // an arc without a chord has no circle
    }
    const EdgeArc arc = ArcOfEdge(a, b);
    // A chord of half-angle h strays r (1 - cos h) = 2 r sin^2(h / 2) from the arc.
    const double ratio = maxChordError / (2 * arc.radius);
    const double half = ratio >= 1 ? kGeometryPi : 2 * std::asin(std::sqrt(ratio));
    const double chords = std::ceil(std::fabs(arc.sweep) / (2 * half));
    const int count = static_cast<int>(std::clamp(chords, 1.0, 1e7));
    const PatternPoint u = a - arc.centre;
    for (int k = 1; k < count; ++k) {
      const double t = arc.sweep * k / count;
      const double c = std::cos(t);
      const double s = std::sin(t);
      keep(arc.centre + PatternPoint{c * u.x - s * u.y, s * u.x + c * u.y});
    }
  }
  return points;
}
