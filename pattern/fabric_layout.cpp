#include "pattern/fabric_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "pattern/fabric_nesting.h"
#include "pattern/pattern_geometry.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- Envelopes: the outline's greatest (or least) x at every y ----
//
// An outline is cut into pieces on which x is a function of y: its
// non-horizontal straight edges, and its arcs split where they turn in y.
// Between two neighbouring y values of the pieces' ends, every piece either
// spans the whole interval or none of it, and the pieces of one simple
// outline do not cross: one piece is the outermost over all of it.

struct Curve {
  double y0 = 0, y1 = 0;  // y0 < y1
  double x0 = 0, x1 = 0;  // x at y0 and at y1
  bool arc = false;
  double cx = 0, cy = 0, radius = 0;
  double side = 1;  // the arc's half: +1 right of its centre, -1 left

  double X(double y) const {
    if (y == y0) {
      return x0;
    }
    if (y == y1) {
      return x1;
    }
    if (!arc) {
      return x0 + (y - y0) / (y1 - y0) * (x1 - x0);
    }
    const double u = y - cy;
    return cx + side * std::sqrt(std::max(0.0, (radius - u) * (radius + u)));
  }
  double Slope() const { return (x1 - x0) / (y1 - y0); }
};

struct Envelope {
  std::vector<double> levels;  // sorted, each once
  std::vector<double> levelX;  // the outermost x at each level, edges and points included
  std::vector<int> winner;     // the outermost curve over each interval between levels
  std::vector<Curve> curves;
  bool greatest = true;

  bool Better(double a, double b) const { return greatest ? a > b : a < b; }
};

// The outline cut into curves, and the points that bound them: its vertices
// and the arcs' turning points in y.
struct OutlinePieces {
  std::vector<Curve> curves;
  std::vector<PatternPoint> points;
};

// A straight edge as a curve; a level one adds none, its ends being points
// of the outline.
void AddLine(PatternPoint a, PatternPoint b, std::vector<Curve>& curves) {
  if (a.y == b.y) {
    return;
  }
  Curve c;
  if (a.y > b.y) {
    std::swap(a, b);
  }
  c.y0 = a.y;
  c.y1 = b.y;
  c.x0 = a.x;
  c.x1 = b.x;
  curves.push_back(c);
}

// An arc edge from a to b as the curves between its ends and where it turns
// in y (angles pi/2 + k pi), whose points it adds too.
void AddArc(PatternPoint a, PatternPoint b, double bulge, OutlinePieces& pieces) {
  const EdgeArc circle = ArcOfEdge(a, b, bulge);
  const double start = circle.startAngle;
  const double sweep = circle.sweep;
  // The arc's ends and its turns, in order along it.
  std::vector<std::pair<double, PatternPoint>> cuts;
  cuts.push_back({0, a});
  constexpr double kHalf = kGeometryPi / 2;
  const double lo = std::min(start, start + sweep);
  const double hi = std::max(start, start + sweep);
  for (double k = std::ceil((lo - kHalf) / kGeometryPi); kHalf + k * kGeometryPi < hi; k += 1) {
    const double angle = kHalf + k * kGeometryPi;
    if (angle <= lo) {
      continue;
    }
    const double top = std::sin(angle) > 0 ? 1.0 : -1.0;
    const PatternPoint extreme{circle.centre.x, circle.centre.y + top * circle.radius};
    cuts.push_back({std::fabs(angle - start), extreme});
    pieces.points.push_back(extreme);
  }
  cuts.push_back({std::fabs(sweep), b});
  std::sort(cuts.begin(), cuts.end(),
            [](const auto& p, const auto& q) { return p.first < q.first; });
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    PatternPoint p = cuts[k].second;
    PatternPoint q = cuts[k + 1].second;
    if (p.y == q.y) {
      continue;
    }
    // The half the piece's middle lies on.
    const double mid = start + sweep * (cuts[k].first + cuts[k + 1].first) / 2 /
                                   std::max(std::fabs(sweep), 1e-300);
    Curve c;
    c.arc = true;
    c.cx = circle.centre.x;
    c.cy = circle.centre.y;
    c.radius = circle.radius;
    c.side = std::cos(mid) >= 0 ? 1 : -1;
    if (p.y > q.y) {
      std::swap(p, q);
    }
    c.y0 = p.y;
    c.y1 = q.y;
    c.x0 = p.x;
    c.x1 = q.x;
    pieces.curves.push_back(c);
  }
}

// Swapped: x and y exchange, so that the same code sweeps the other axis.
OutlinePieces PiecesOf(const Outline& outline, bool swapped) {
  const auto frame = [&](const OutlineVertex& v) {
    return swapped ? PatternPoint{v.y, v.x} : PatternPoint{v.x, v.y};
  };
  OutlinePieces pieces;
  const std::size_t n = outline.size();
  pieces.points.reserve(n + 8);
  for (std::size_t i = 0; i < n; ++i) {
    const PatternPoint a = frame(outline[i]);
    const PatternPoint b = frame(outline[(i + 1) % n]);
    pieces.points.push_back(a);
    const double bulge = outline[i].bulge;
    if (bulge == 0 || a == b) {
      AddLine(a, b, pieces.curves);
    } else {
      // A reflection (the swap) turns an arc's sense.
      AddArc(a, b, swapped ? -bulge : bulge, pieces);
    }
  }
  return pieces;
}

// The outermost x at each level, from the points there and the curves that
// reach it, and the outermost curve over each interval between levels.
void FindOutermost(Envelope& env, const std::vector<PatternPoint>& points) {
  const std::size_t m = env.levels.size();
  env.levelX.assign(m, env.greatest ? -kInfinity : kInfinity);
  const auto levelOf = [&](double y) {
    return static_cast<std::size_t>(std::lower_bound(env.levels.begin(), env.levels.end(), y) -
                                    env.levels.begin());
  };
  for (const PatternPoint& p : points) {
    double& x = env.levelX[levelOf(p.y)];
    if (env.Better(p.x, x)) {
      x = p.x;
    }
  }
  if (m < 2) {
    return;
  }
  env.winner.assign(m - 1, -1);
  std::vector<double> winnerX(m - 1, 0);
  for (std::size_t i = 0; i < env.curves.size(); ++i) {
    const Curve& c = env.curves[i];
    for (std::size_t k = levelOf(c.y0); k < m - 1 && env.levels[k] < c.y1; ++k) {
      const double x = c.X((env.levels[k] + env.levels[k + 1]) / 2);
      if (env.winner[k] < 0 || env.Better(x, winnerX[k])) {
        env.winner[k] = static_cast<int>(i);
        winnerX[k] = x;
      }
    }
  }
  for (std::size_t k = 0; k + 1 < m; ++k) {
    if (env.winner[k] < 0) {
      continue;
    }
    const Curve& c = env.curves[static_cast<std::size_t>(env.winner[k])];
    for (const std::size_t at : {k, k + 1}) {
      const double x = c.X(env.levels[at]);
      if (env.Better(x, env.levelX[at])) {
        env.levelX[at] = x;
      }
    }
  }
}

Envelope BuildEnvelope(const Outline& outline, bool swapped, bool greatest) {
  OutlinePieces pieces = PiecesOf(outline, swapped);
  Envelope env;
  env.greatest = greatest;
  env.curves = std::move(pieces.curves);
  for (const PatternPoint& p : pieces.points) {
    env.levels.push_back(p.y);
  }
  std::sort(env.levels.begin(), env.levels.end());
  env.levels.erase(std::unique(env.levels.begin(), env.levels.end()), env.levels.end());
  FindOutermost(env, pieces.points);
  return env;
}

// Where x_a(y) - x_b(y + dy) may have an interior maximum: where the two
// curves run parallel. Only an arc makes one.
std::optional<double> ParallelAt(const Curve& a, const Curve& b, double dy) {
  if (!a.arc && !b.arc) {
    return std::nullopt;
  }
  // On an arc's half, slope s = dx/dy is found at u = -side s r / sqrt(1 + s^2).
  if (a.arc && !b.arc) {
    const double s = b.Slope();
    return a.cy - a.side * s * a.radius / std::sqrt(1 + s * s);
  }
  if (!a.arc) {
    const double s = a.Slope();
    return b.cy - dy - b.side * s * b.radius / std::sqrt(1 + s * s);
  }
  // Both at the same slope: with S = s / sqrt(1 + s^2), a.cy - side_a r_a S
  // and b.cy - dy - side_b r_b S are the same y.
  const double denominator = a.side * a.radius - b.side * b.radius;
  if (denominator == 0) {
    return std::nullopt;  // the same circle moved: x_a - x_b is constant
  }
  const double S = (a.cy - (b.cy - dy)) / denominator;
  if (!(std::fabs(S) < 1)) {
    return std::nullopt;
  }
  return a.cy - a.side * a.radius * S;
}

// The largest xa(y) - xb(y) over every shared y, where xa is the greatest x
// of the fixed outline (envelope a, moved by ax, ay) and xb the least of the
// moving one (b, moved by bx, by).
std::optional<double> EnvelopeContact(const Envelope& a, double ax, double ay, const Envelope& b,
                                      double bx, double by) {
  if (a.levels.empty() || b.levels.empty()) {
    return std::nullopt;
  }
  // In a's frame: b's y is ours less dy.
  const double dy = ay - by;
  const std::size_t na = a.levels.size();
  const std::size_t nb = b.levels.size();
  const double lo = std::max(a.levels.front(), b.levels.front() - dy);
  const double hi = std::min(a.levels.back(), b.levels.back() - dy);
  if (lo > hi) {
    return std::nullopt;
  }
  // The intervals holding y: the last level at or below it.
  const auto lastA = [&](double y) {
    return static_cast<std::size_t>(
        std::partition_point(a.levels.begin(), a.levels.end(), [&](double l) { return l <= y; }) -
        a.levels.begin() - 1);
  };
  const auto lastB = [&](double y) {
    return static_cast<std::size_t>(std::partition_point(b.levels.begin(), b.levels.end(),
                                                         [&](double l) { return l - dy <= y; }) -
                                    b.levels.begin() - 1);
  };
  // lo is one outline's first level exactly, and the other's reach it.
  const bool startsOnB = b.levels.front() - dy >= a.levels.front();
  std::size_t ia = startsOnB ? lastA(lo) : 0;
  std::size_t ib = startsOnB ? 0 : lastB(lo);
  double best = -kInfinity;
  const auto valueA = [&](std::size_t i, double y, bool onLevel) {
    if (onLevel || i + 1 >= na || a.winner[i] < 0) {
      return a.levelX[i];
    }
    return a.curves[static_cast<std::size_t>(a.winner[i])].X(y);
  };
  const auto valueB = [&](std::size_t j, double yb, bool onLevel) {
    if (onLevel || j + 1 >= nb || b.winner[j] < 0) {
      return b.levelX[j];
    }
    return b.curves[static_cast<std::size_t>(b.winner[j])].X(yb);
  };
  // Walk the merged levels from lo to hi.
  double y = lo;
  bool onA = a.levels[ia] == y;
  bool onB = b.levels[ib] - dy == y;
  while (true) {
    const double g = valueA(ia, y, onA) + ax - (valueB(ib, y + dy, onB) + bx);
    best = std::max(best, g);
    if (y >= hi) {
      break;
    }
    const double nextA = ia + 1 < na ? a.levels[ia + 1] : kInfinity;
    const double nextB = ib + 1 < nb ? b.levels[ib + 1] - dy : kInfinity;
    const double next = std::min({nextA, nextB, hi});
    if (ia + 1 < na && ib + 1 < nb && a.winner[ia] >= 0 && b.winner[ib] >= 0) {
      const Curve& ca = a.curves[static_cast<std::size_t>(a.winner[ia])];
      const Curve& cb = b.curves[static_cast<std::size_t>(b.winner[ib])];
      if (const std::optional<double> at = ParallelAt(ca, cb, dy); at && *at > y && *at < next) {
        best = std::max(best, ca.X(*at) + ax - (cb.X(*at + dy) + bx));
      }
    }
    onA = next == nextA;
    onB = next == nextB;
    if (onA) {
      ++ia;
    }
    if (onB) {
      ++ib;
    }
    y = next;
  }
  return best;
}

// ---- The pieces on the roll ----

struct Turn {
  double c = 1, s = 0;
};

Turn TurnOf(double degrees) {
  // Exact for the right angles, so that a piece along the grain stays square to it.
  const double q = degrees / 90;
  if (q == std::round(q)) {
    constexpr std::array<Turn, 4> kRight{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    const int k = ((static_cast<int>(q) % 4) + 4) % 4;
    return kRight[static_cast<std::size_t>(k)];
  }
  // The diagonals from one square root, not a library's cosine, which may
  // differ in its last bit from machine to machine.
  const double e = degrees / 45;
  if (e == std::round(e)) {
    const double h = std::sqrt(0.5);
    constexpr std::array<std::array<int, 2>, 4> kSigns{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    const int k = (((static_cast<int>(e) - 1) / 2 % 4) + 4) % 4;
    const auto& sign = kSigns[static_cast<std::size_t>(k)];
    return {sign[0] * h, sign[1] * h};
  }
  const double a = degrees * kGeometryPi / 180;
  return {std::cos(a), std::sin(a)};
}

double AngleOf(FabricGrain grain, bool turned) {
  // The centre line (the pattern's +y) along +x on the roll, across it (+y),
  // or at 45 degrees between them.
  double angle = 0;
  switch (grain) {
    case FabricGrain::Along:
      angle = -90;
      break;
    case FabricGrain::Across:
      angle = 0;
      break;
    case FabricGrain::Bias:
      angle = -45;
      break;
  }
  return turned ? angle + 180 : angle;
}

// One orientation of the piece, at the roll's origin.
struct Shape {
  Outline outline;
  MmRect bounds;
  Envelope rightAlong;  // greatest x (along the roll) at each y, to move rows
  Envelope leftAlong;
  Envelope rightAcross;  // greatest y (across) at each x, to move pieces in a row
  Envelope leftAcross;
  double angle = 0;
  bool turned = false;
};

Shape ShapeOf(const Outline& cut, FabricGrain grain, bool turned) {
  Shape s;
  s.angle = AngleOf(grain, turned);
  s.turned = turned;
  FabricPlacement at;
  at.angleDegrees = s.angle;
  s.outline = PlacedOutline(cut, at);
  s.rightAlong = BuildEnvelope(s.outline, false, true);
  s.leftAlong = BuildEnvelope(s.outline, false, false);
  s.rightAcross = BuildEnvelope(s.outline, true, true);
  s.leftAcross = BuildEnvelope(s.outline, true, false);
  // An envelope's levels reach the outline's extremes in its sweep.
  s.bounds = {s.rightAcross.levels.front(), s.rightAlong.levels.front(),
              s.rightAcross.levels.back(), s.rightAlong.levels.back()};
  return s;
}

struct Placed {
  int shape = 0;
  double x = 0, y = 0;  // the shape's translation
};

const std::string kCannot = "The fabric layout cannot be made because ";

std::string WidthText(double mm, FabricWidthUnit unit, const NumberLocale& locale) {
  // Rounded up, so that the roll it names holds the piece.
  const double perUnit = unit == FabricWidthUnit::Inches ? kMmPerInch : kMmPerCm;
  const double value = std::ceil(mm / perUnit * 100 - 1e-6) / 100;
  return NumberText(value, locale) + (unit == FabricWidthUnit::Inches ? " in" : " cm");
}

std::string PiecesRange() {
  return "the number of pieces must be from 1 to " + std::to_string(kMaxFabricPieces) + ".";
}

}  // namespace

std::optional<FabricGrain> FabricGrainNamed(const std::string& name) {
  return kGrainNames.Named(name);
}

std::string FabricGrainName(FabricGrain grain) {
  return kGrainNames.Name(grain);
}

PatternPoint PlacedPoint(PatternPoint p, const FabricPlacement& placement) {
  const Turn t = TurnOf(placement.angleDegrees);
  return {placement.alongMm + t.c * p.x - t.s * p.y, placement.acrossMm + t.s * p.x + t.c * p.y};
}

Outline PlacedOutline(const Outline& outline, const FabricPlacement& placement) {
  Outline placed;
  placed.reserve(outline.size());
  for (const OutlineVertex& v : outline) {
    const PatternPoint p = PlacedPoint({v.x, v.y}, placement);
    placed.push_back({p, v.bulge});  // a turn keeps every arc's sense
  }
  return placed;
}

double OutlineArea(const Outline& outline) {
  double twice = 0;
  double segments = 0;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineVertex& a = outline[i];
    const OutlineVertex& b = outline[(i + 1) % n];
    twice += a.x * b.y - a.y * b.x;
    if (a.bulge != 0 && !(a.x == b.x && a.y == b.y)) {
      // The circular segment between the chord and the arc.
      const EdgeArc arc = ArcOfEdge(a, b);
      segments += arc.radius * arc.radius / 2 * (arc.sweep - std::sin(arc.sweep));
    }
  }
  return twice / 2 + segments;
}

std::optional<double> ContactOffset(const Outline& fixed, const Outline& moving) {
  return EnvelopeContact(BuildEnvelope(fixed, false, true), 0, 0,
                         BuildEnvelope(moving, false, false), 0, 0);
}

double NarrowestRollMm(const GorePattern& pattern, FabricGrain grain) {
  // The outline's extent across: its vertices and the arcs' highest and
  // lowest points, in one pass (a gore of 32767 points is read as it is typed).
  FabricPlacement at;
  at.angleDegrees = AngleOf(grain, false);
  const Outline placed = PlacedOutline(pattern.cutLine, at);
  double lo = kInfinity;
  double hi = -kInfinity;
  const std::size_t n = placed.size();
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineVertex& a = placed[i];
    const OutlineVertex& b = placed[(i + 1) % n];
    lo = std::min(lo, a.y);
    hi = std::max(hi, a.y);
    if (a.bulge == 0 || (a.x == b.x && a.y == b.y)) {
      continue;
    }
    const EdgeArc arc = ArcOfEdge(a, b);
    // The arc reaches the top of its circle where it passes the angle pi / 2,
    // the bottom at -pi / 2.
    for (const double turn : {kGeometryPi / 2, -kGeometryPi / 2}) {
      const double from = arc.sweep > 0 ? arc.startAngle : arc.startAngle + arc.sweep;
      const double span = std::fabs(arc.sweep);
      const double past = std::remainder(turn - from, 2 * kGeometryPi);
      if ((past >= 0 ? past : past + 2 * kGeometryPi) <= span) {
        lo = std::min(lo, arc.centre.y + (turn > 0 ? 1 : -1) * arc.radius);
        hi = std::max(hi, arc.centre.y + (turn > 0 ? 1 : -1) * arc.radius);
      }
    }
  }
  return n == 0 ? 0 : hi - lo;
}

namespace {

// The texts alone, pieces 0 where they are the design's panels.
std::optional<FabricOptions> ReadFabricTexts(const FabricTexts& texts, FabricWidthUnit unit,
                                             const NumberLocale& locale, FabricRefusal& refusal) {
  const auto refuse = [&](FabricField field, const std::string& why) {
    refusal = {field, kCannot + why};
    return std::nullopt;
  };
  FabricOptions options;
  // A number beyond a double is refused by the range, as too large.
  const NumberReading width = ReadNumberOrRange(texts.rollWidth, locale);
  if (width.outcome == NumberReading::Outcome::kNotANumber) {
    return refuse(FabricField::RollWidth, "the roll width is not a number.");
  }
  if (!(width.value > 0)) {
    return refuse(FabricField::RollWidth, "the roll width must be greater than 0.");
  }
  options.rollWidthMm = width.value * (unit == FabricWidthUnit::Inches ? kMmPerInch : kMmPerCm);
  if (!(options.rollWidthMm <= kMaxRollWidthMm)) {
    return refuse(FabricField::RollWidth, "the roll width must be at most " +
                                              WidthText(kMaxRollWidthMm, unit, locale) + ".");
  }
  const NumberReading gap = ReadNumberOrRange(texts.gap, locale);
  if (gap.outcome == NumberReading::Outcome::kNotANumber) {
    return refuse(FabricField::Gap, "the gap is not a number.");
  }
  if (gap.value < 0) {
    return refuse(FabricField::Gap, "the gap must not be negative.");
  }
  if (!(gap.value <= kMaxFabricGapMm)) {
    return refuse(FabricField::Gap,
                  "the gap must be at most " + NumberText(kMaxFabricGapMm, locale) + " mm.");
  }
  options.gapMm = gap.value + 0.0;
  options.pieces = 0;
  if (!texts.pieces.empty()) {
    const std::optional<double> pieces = ReadNumber(texts.pieces, locale);
    if (!pieces || *pieces != std::floor(*pieces)) {
      return refuse(FabricField::Pieces, "the number of pieces is not a whole number.");
    }
    if (*pieces < 1 || *pieces > kMaxFabricPieces) {
      return refuse(FabricField::Pieces, PiecesRange());
    }
    options.pieces = static_cast<int>(*pieces);
  }
  return options;
}

}  // namespace

bool CheckFabricTexts(const FabricTexts& texts, FabricWidthUnit unit, const NumberLocale& locale,
                      const ShowMessage& show) {
  FabricRefusal refusal;
  if (!ReadFabricTexts(texts, unit, locale, refusal)) {
    show(refusal.message);
    return false;
  }
  return true;
}

std::optional<FabricOptions> ReadFabricOptions(const FabricTexts& texts, FabricGrain grain,
                                               FabricWidthUnit unit, const GorePattern& pattern,
                                               const NumberLocale& locale, FabricRefusal& refusal) {
  std::optional<FabricOptions> options = ReadFabricTexts(texts, unit, locale, refusal);
  if (!options) {
    return std::nullopt;
  }
  options->grain = grain;
  if (options->pieces == 0) {
    options->pieces = pattern.nPanels;
  }
  if (options->pieces < 1 || options->pieces > kMaxFabricPieces) {
    refusal = {FabricField::Pieces, kCannot + PiecesRange()};
    return std::nullopt;
  }
  const double narrowest = NarrowestRollMm(pattern, grain);
  if (options->rollWidthMm < narrowest) {
    const char* how = grain == FabricGrain::Along    ? "along the grain"
                      : grain == FabricGrain::Across ? "across the grain"
                                                     : "on the bias";
    refusal = {FabricField::RollWidth, kCannot + "the roll width is narrower than one piece " +
                                           how + ": the narrowest roll that works is " +
                                           WidthText(narrowest, unit, locale) + "."};
    return std::nullopt;
  }
  return options;
}

std::optional<FabricOptions> ReadFabricOptions(const FabricTexts& texts, FabricGrain grain,
                                               FabricWidthUnit unit, const GorePattern& pattern,
                                               const NumberLocale& locale,
                                               const ShowMessage& show) {
  FabricRefusal refusal;
  const std::optional<FabricOptions> options =
      ReadFabricOptions(texts, grain, unit, pattern, locale, refusal);
  if (!options) {
    show(refusal.message);
  }
  return options;
}

namespace {

using Shapes = std::array<Shape, 2>;  // upright, turned

// The layout's options and what the pieces are, before any is laid.
FabricLayout EmptyLayout(const GorePattern& pattern, const FabricOptions& options) {
  FabricLayout layout;
  layout.grain = options.grain;
  layout.rollWidthMm = options.rollWidthMm;
  layout.gapMm = options.gapMm;
  layout.pieceAreaMm2 = OutlineArea(pattern.cutLine);
  layout.gores = !pattern.canopy || (pattern.canopy->family != CanopyFamily::Parasheet &&
                                     pattern.canopy->family != CanopyFamily::Cross);
  return layout;
}

// The piece of shape s moved to (x, y), in the given row.
FabricPlacement PlacementOf(const Shape& s, double x, double y, int row) {
  FabricPlacement fp;
  fp.alongMm = x;
  fp.acrossMm = y;
  fp.angleDegrees = s.angle;
  fp.turned = s.turned;
  fp.row = row;
  return fp;
}

// The cloth the pieces take against the roll they are laid on.
void SetUse(FabricLayout& layout, const FabricOptions& options) {
  const double cloth = options.pieces * layout.pieceAreaMm2;
  layout.lowerBoundMm = cloth / options.rollWidthMm;
  layout.usedPercent =
      layout.lengthMm > 0 ? 100 * cloth / (options.rollWidthMm * layout.lengthMm) : 0;
}

// Rows across the roll, one after the other along it: each piece of a row
// as near the roll's edge as the ones before it allow, each row moved along
// until it clears every piece laid. `stopped` is asked before each contact
// is measured, which on pieces of many points takes a while.
class RowLaying {
 public:
  RowLaying(const Shapes& shapes, const FabricOptions& options,
            const std::function<bool()>& stopped)
      : shapes_(shapes),
        options_(options),
        stopped_(stopped),
        width_(options.rollWidthMm),
        gap_(options.gapMm),
        // A hair of slack for a piece exactly as wide as the roll.
        fitSlack_(1e-9 * std::max(1.0, options.rollWidthMm)) {
    // Side by side in a row: all start at the row's line, so the offset
    // across between two orientations is the same wherever the pair sits.
    for (std::size_t i = 0; i < 2; ++i) {
      for (std::size_t j = 0; j < 2; ++j) {
        const Shape& a = shapes_[i];
        const Shape& b = shapes_[j];
        across_[i][j] =
            EnvelopeContact(a.rightAcross, 0, -a.bounds.minX, b.leftAcross, 0, -b.bounds.minX)
                .value_or(0);
      }
    }
    placed_.reserve(static_cast<std::size_t>(options.pieces));
  }

  // Lays every piece into `layout`; gives the number of rows, or nothing
  // when stopped.
  std::optional<int> LayAll(FabricLayout& layout) {
    int laid = 0;
    int row = 0;
    int nextFirst = 0;
    while (laid < options_.pieces) {
      const auto [bestRow, bestShift] = BestRow(nextFirst, options_.pieces - laid);
      if (halted_) {
        return std::nullopt;
      }
      for (Placed p : bestRow) {
        p.x += bestShift;
        placed_.push_back(p);
        const Shape& s = ShapeAt(p);
        layout.placements.push_back(PlacementOf(s, p.x, p.y, row));
        layout.lengthMm = std::max(layout.lengthMm, p.x + s.bounds.maxX);
      }
      // The next row carries the alternation on.
      nextFirst = (bestRow.back().shape + 1) % 2;
      laid += static_cast<int>(bestRow.size());
      ++row;
    }
    return row;
  }

 private:
  const Shape& ShapeAt(const Placed& p) const { return shapes_[static_cast<std::size_t>(p.shape)]; }

  // Each row may start with either orientation, against either selvage; the
  // one that holds more pieces, then ends nearer the start line, wins: its
  // pieces at shift 0, and the shift along the roll that clears the rows laid.
  std::pair<std::vector<Placed>, double> BestRow(int nextFirst, int remaining) const {
    std::vector<Placed> bestRow;
    double bestShift = 0;
    double bestEnd = kInfinity;
    const int starts = options_.alternate ? 2 : 1;
    for (int k = 0; k < 2 * starts; ++k) {
      const int first = (nextFirst + k / 2) % 2;
      std::vector<Placed> candidate = FillRow(first, remaining);
      if (k % 2 == 1) {
        // The same row against the other selvage: the spare width then lies
        // where the next row's pieces may reach into it.
        double top = -kInfinity;
        for (const Placed& p : candidate) {
          top = std::max(top, p.y + ShapeAt(p).bounds.maxY);
        }
        for (Placed& p : candidate) {
          p.y += std::max(0.0, width_ - top);
        }
      }
      const double shift = RowShift(candidate);
      double end = 0;
      for (const Placed& p : candidate) {
        end = std::max(end, shift + p.x + ShapeAt(p).bounds.maxX);
      }
      if (candidate.size() > bestRow.size() ||
          (candidate.size() == bestRow.size() && end < bestEnd)) {
        bestRow = std::move(candidate);
        bestShift = shift;
        bestEnd = end;
      }
    }
    return {std::move(bestRow), bestShift};
  }

  // As many of the remaining pieces as fit across the roll, side by side from
  // its edge, the first of orientation `first`, at shift 0 along it.
  std::vector<Placed> FillRow(int first, int remaining) const {
    std::vector<Placed> row;
    for (int k = 0; k < remaining; ++k) {
      const int shape = options_.alternate ? (first + k) % 2 : 0;
      const Shape& s = shapes_[static_cast<std::size_t>(shape)];
      double y = -s.bounds.minY;
      for (const Placed& p : row) {
        y = std::max(
            y, p.y + across_[static_cast<std::size_t>(p.shape)][static_cast<std::size_t>(shape)] +
                   gap_);
      }
      if (y + s.bounds.maxY > width_ + fitSlack_ && !row.empty()) {
        break;
      }
      row.push_back({shape, -s.bounds.minX, y});
    }
    return row;
  }

  // How far a row at shift 0 moves along the roll to clear every piece laid.
  double RowShift(const std::vector<Placed>& row) const {
    double shift = 0;
    for (const Placed& b : row) {
      const Shape& sb = ShapeAt(b);
      // The latest first: they raise the shift soonest, so that the bound
      // below passes over most of the earlier rows.
      for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        const Placed& a = *it;
        const Shape& sa = ShapeAt(a);
        if (a.x + sa.bounds.maxX + gap_ <= shift + b.x + sb.bounds.minX) {
          continue;  // cannot reach the row at its shift so far
        }
        if (a.y + sa.bounds.maxY < b.y + sb.bounds.minY ||
            b.y + sb.bounds.maxY < a.y + sa.bounds.minY) {
          continue;  // beside it across the roll
        }
        if (stopped_ && stopped_()) {
          halted_ = true;
          return shift;
        }
        const std::optional<double> t =
            EnvelopeContact(sa.rightAlong, a.x, a.y, sb.leftAlong, b.x, b.y);
        if (t) {
          shift = std::max(shift, *t + gap_);
        }
      }
    }
    return shift;
  }

  const Shapes& shapes_;
  const FabricOptions& options_;
  const std::function<bool()>& stopped_;
  mutable bool halted_ = false;  // stopped, the row being laid unfinished
  const double width_;
  const double gap_;
  const double fitSlack_;
  std::array<std::array<double, 2>, 2> across_{};
  std::vector<Placed> placed_;  // every piece laid, row by row
};

// Nothing when `stopped` said so.
std::optional<FabricLayout> LayOutRows(const GorePattern& pattern, const Shapes& shapes,
                                       const FabricOptions& options,
                                       const std::function<bool()>& stopped = {}) {
  FabricLayout layout = EmptyLayout(pattern, options);
  if (pattern.cutLine.size() < 2 || options.pieces < 1) {
    return layout;
  }
  const std::optional<int> rows = RowLaying(shapes, options, stopped).LayAll(layout);
  if (!rows) {
    return std::nullopt;
  }
  layout.rows = *rows;
  SetUse(layout, options);
  return layout;
}

}  // namespace

namespace {

// The orientations the grain allows: its first direction, and end to end.
std::vector<double> AnglesOf(FabricGrain grain, bool alternate) {
  std::vector<double> angles{AngleOf(grain, false)};
  if (alternate) {
    angles.push_back(AngleOf(grain, true));
  }
  return angles;
}

FabricLayout NestedLayout(const GorePattern& pattern, const FabricOptions& options,
                          const std::vector<fabric_nesting::NestPlacement>& placed,
                          const std::vector<Shape>& shapes) {
  FabricLayout layout = EmptyLayout(pattern, options);
  std::vector<fabric_nesting::NestPlacement> order = placed;
  // Read from the start line, and across the roll where two start level.
  // Starts within a micrometre are level: a turned piece's start is the sum
  // of two numbers that cancel but for their rounding.
  const auto start = [&](const fabric_nesting::NestPlacement& p) {
    return std::round((p.x + shapes[static_cast<std::size_t>(p.shape)].bounds.minX) * 1000);
  };
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    const double ea = start(a);
    const double eb = start(b);
    return ea < eb || (ea == eb && a.y < b.y);
  });
  double bandEnd = -kInfinity;
  int band = -1;
  for (const auto& p : order) {
    const Shape& s = shapes[static_cast<std::size_t>(p.shape)];
    // A band: the pieces that start before the first of it reaches halfway.
    if (p.x + s.bounds.minX >= bandEnd) {
      ++band;
      bandEnd = p.x + (s.bounds.minX + s.bounds.maxX) / 2;
    }
    layout.placements.push_back(PlacementOf(s, p.x, p.y, band));
    layout.lengthMm = std::max(layout.lengthMm, p.x + s.bounds.maxX);
  }
  layout.rows = band + 1;
  SetUse(layout, options);
  return layout;
}

}  // namespace

std::optional<FabricLayout> LayOutFabric(const GorePattern& pattern, const FabricOptions& options,
                                         const FabricLayoutProgress& keepGoing) {
  if (pattern.cutLine.size() < 2 || options.pieces < 1) {
    return LayOutRows(pattern, {}, options);
  }
  const std::function<bool()> stopped = [&] { return keepGoing && !keepGoing(0); };
  const Shapes rowShapes{ShapeOf(pattern.cutLine, options.grain, false),
                         ShapeOf(pattern.cutLine, options.grain, true)};
  // The rows, turned and all one way: the layout kept where the search does
  // no better. Their gap is measured only in the directions the rows are
  // moved, so with a gap the search's, kept all round, is the one used.
  std::optional<FabricLayout> best;
  if (options.gapMm == 0) {
    best = LayOutRows(pattern, rowShapes, options, stopped);
    if (!best) {
      return std::nullopt;
    }
  }
  if (best && options.alternate) {
    FabricOptions oneWay = options;
    oneWay.alternate = false;
    std::optional<FabricLayout> plain = LayOutRows(pattern, rowShapes, oneWay, stopped);
    if (!plain) {
      return std::nullopt;
    }
    if (plain->lengthMm < best->lengthMm) {
      best = std::move(plain);
    }
  }

  std::vector<Shape> shapes;
  fabric_nesting::NestProblem problem;
  problem.widthMm = options.rollWidthMm;
  problem.gapMm = options.gapMm;
  problem.pieces = options.pieces;
  for (const double angle : AnglesOf(options.grain, options.alternate)) {
    shapes.push_back(
        ShapeOf(pattern.cutLine, options.grain, angle != AngleOf(options.grain, false)));
    const Shape& s = shapes.back();
    fabric_nesting::NestShape nest;
    nest.coarse = fabric_nesting::OuterConvexPolygon(s.outline, fabric_nesting::kSearchTolerance);
    nest.polygon = fabric_nesting::OuterConvexPolygon(s.outline, fabric_nesting::kNestTolerance);
    nest.minX = s.bounds.minX;
    nest.maxX = s.bounds.maxX;
    nest.minY = s.bounds.minY;
    nest.maxY = s.bounds.maxY;
    problem.shapes.push_back(std::move(nest));
  }
  const fabric_nesting::KeepGoing ask = [&](double done) { return !keepGoing || keepGoing(done); };
  const std::optional<std::vector<fabric_nesting::NestPlacement>> nested =
      fabric_nesting::Nest(problem, ask);
  if (!nested) {
    return std::nullopt;
  }
  FabricLayout layout = NestedLayout(pattern, options, *nested, shapes);
  if (!best || layout.lengthMm < best->lengthMm) {
    best = std::move(layout);
  }
  return best;
}

FabricLayout LayOutFabric(const GorePattern& pattern, const FabricOptions& options) {
  return *LayOutFabric(pattern, options, {});
}

std::string FabricSummary(const FabricLayout& layout, FabricWidthUnit unit,
                          const NumberLocale& locale) {
  const bool inches = unit == FabricWidthUnit::Inches;
  const double perUnit = inches ? kMmPerInch : kMmPerCm;
  const int decimals = inches ? 2 : 1;
  const std::string suffix = inches ? " in" : " cm";
  const auto fixed = [&](double v, int places) {
    std::string text = NumberText(Round(v, places), locale);
    // Always the same number of decimals: "103.0", not "103".
    const std::size_t sep = text.find(locale.decimalSeparator);
    std::size_t have =
        sep == std::string::npos ? 0 : text.size() - sep - locale.decimalSeparator.size();
    if (sep == std::string::npos) {
      text += locale.decimalSeparator;
    }
    for (; have < static_cast<std::size_t>(places); ++have) {
      text += '0';
    }
    return text;
  };
  const std::size_t pieces = layout.placements.size();
  const char* noun = layout.gores ? " gore" : " piece";
  return std::to_string(pieces) + noun + (pieces == 1 ? " on " : "s on ") +
         FabricToBuy(layout, unit, locale).text + " of " +
         fixed(layout.rollWidthMm / perUnit, decimals) + suffix + " fabric (" +
         fixed(layout.usedPercent, 1) + " % used; at best " +
         fixed(layout.lowerBoundMm / perUnit, decimals) + suffix + ")";
}

LengthToBuy FabricToBuy(const FabricLayout& layout, FabricWidthUnit unit,
                        const NumberLocale& locale) {
  return LengthToBuyOf(
      layout.lengthMm,
      unit == FabricWidthUnit::Inches ? UnitSystem::kImperial : UnitSystem::kMetric, locale);
}
