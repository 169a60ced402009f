#include "pattern/fabric_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "design/number_text.h"
#include "pattern/pattern.h"
#include "tests/pattern/outline_checks.h"
#include "tests/support/design_inputs.h"

namespace {

using outline_checks::P;

// ---- An independent measure of overlap ----

// The outline as a polygon: its vertices, and each arc through points on its
// circle worked out from the sagitta, `steps` to an arc.
std::vector<P> Polygon(const Outline& outline, int steps = 400) {
  std::vector<P> poly;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    poly.push_back({a.x, a.y});
    if (a.bulge == 0 || (a.x == b.x && a.y == b.y)) {
      continue;
    }
    const outline_checks::Circle c = outline_checks::CircleOf({a.x, a.y}, {b.x, b.y}, a.bulge);
    for (int k = 1; k < steps; ++k) {
      const double t = c.start + c.sweep * k / steps;
      poly.push_back({c.centre.x + c.radius * std::cos(t), c.centre.y + c.radius * std::sin(t)});
    }
  }
  return poly;
}

double Area(const std::vector<P>& poly) {
  double twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const P& a = poly[i];
    const P& b = poly[(i + 1) % poly.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

// Sutherland-Hodgman: any polygon clipped by a counter-clockwise triangle. A
// concave subject may leave zero-width bridges, which carry no area.
std::vector<P> ClipByTriangle(std::vector<P> subject, const P (&tri)[3]) {
  for (int e = 0; e < 3 && !subject.empty(); ++e) {
    const P a = tri[e];
    const P b = tri[(e + 1) % 3];
    const auto side = [&](P p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<P> out;
    for (std::size_t i = 0; i < subject.size(); ++i) {
      const P p = subject[i];
      const P q = subject[(i + 1) % subject.size()];
      const double sp = side(p);
      const double sq = side(q);
      if (sp >= 0) {
        out.push_back(p);
      }
      if ((sp >= 0) != (sq >= 0)) {
        const double t = sp / (sp - sq);
        out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    subject = std::move(out);
  }
  return subject;
}

// The area two simple polygons share: a fan of signed triangles from p's
// first vertex adds up to p, each clipped against q.
double SharedArea(const std::vector<P>& p, const std::vector<P>& q) {
  double shared = 0;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    P tri[3] = {p[0], p[i], p[i + 1]};
    const double signedArea = outline_checks::Orient(tri[0], tri[1], tri[2]);
    if (signedArea == 0) {
      continue;
    }
    if (signedArea < 0) {
      std::swap(tri[1], tri[2]);
    }
    const double part = std::fabs(Area(ClipByTriangle(q, tri)));
    shared += signedArea > 0 ? part : -part;
  }
  return shared;
}

struct Box {
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
};
Box BoxOf(const std::vector<P>& poly) {
  Box b;
  for (const P& p : poly) {
    b.minX = std::min(b.minX, p.x);
    b.maxX = std::max(b.maxX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}
bool Meet(const Box& a, const Box& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}
Box Grown(Box b, double d) {
  return {b.minX - d, b.maxX + d, b.minY - d, b.maxY + d};
}

// The least distance from a vertex of p to an edge of q.
double Distance(const std::vector<P>& p, const std::vector<P>& q) {
  double least = 1e300;
  for (const P& v : p) {
    for (std::size_t k = 0; k < q.size(); ++k) {
      const P a = q[k];
      const P b = q[(k + 1) % q.size()];
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double along =
          std::clamp(((v.x - a.x) * dx + (v.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      least = std::min(least, std::hypot(v.x - a.x - along * dx, v.y - a.y - along * dy));
    }
  }
  return least;
}

// ---- Outlines made by hand ----

// A circle of radius r about (cx, cy): two half-circle arcs.
Outline Disc(double cx, double cy, double r) {
  return {{cx + r, cy, 1}, {cx - r, cy, 1}};
}

TEST(ContactOffset, MeetsArcsWhereTheyTouchNotWhereTheirSamplesDo) {
  struct Case {
    const char* name;
    Outline fixed;
    Outline moving;
    double expected;
  };
  const double root2 = std::numbers::sqrt2;
  const Case cases[] = {
      {"ContactOffset(disc 10, disc 5 level)", Disc(0, 0, 10), Disc(0, 0, 5), 15},
      // Centres 15 apart with 12 of it across: 9 along.
      {"ContactOffset(disc 10, disc 5 at 12 above)", Disc(0, 0, 10), Disc(0, 12, 5), 9},
      {"ContactOffset(disc 5 at 12 above, disc 10)", Disc(0, 12, 5), Disc(0, 0, 10), 9},
      // The square's corner (0, 6) reaches the circle at (8, 6).
      {"ContactOffset(disc 10, square from y 6)",
       Disc(0, 0, 10),
       {{0, 6, 0}, {2, 6, 0}, {2, 8, 0}, {0, 8, 0}},
       8},
      // The line x = y + d tangent to the circle: d = 10 sqrt 2, inside an arc.
      {"ContactOffset(disc 10, triangle with a 45-degree side)",
       Disc(0, 0, 10),
       {{-15, -15, 0}, {30, -15, 0}, {15, 15, 0}},
       10 * root2},
      {"ContactOffset(triangle, disc 10)",
       {{-15, -15, 0}, {15, -15, 0}, {-15, 15, 0}},
       Disc(0, 0, 10),
       10 * root2},
      // Two squares that only share the level y = 1: they still touch.
      {"ContactOffset(square, square above it)",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {{-5, 1, 0}, {-4, 1, 0}, {-4, 2, 0}, {-5, 2, 0}},
       6},
  };
  for (const Case& c : cases) {
    const std::optional<double> offset = ContactOffset(c.fixed, c.moving);
    ASSERT_TRUE(offset) << c.name;
    EXPECT_NEAR(*offset, c.expected, 1e-9) << c.name;
  }
  EXPECT_FALSE(ContactOffset(Disc(0, 0, 1), Disc(0, 5, 1))) << "no shared y";
}

TEST(OutlineArea, CountsTheArcs) {
  EXPECT_NEAR(OutlineArea(Disc(3, 4, 10)), 100 * std::numbers::pi, 1e-9);
  // A unit square with a half circle on its top edge (bulging outward).
  const Outline arched{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
  EXPECT_NEAR(OutlineArea(arched), 1 + std::numbers::pi / 8, 1e-12);
}

// ---- The hemisphere worked by hand ----
//
// Diameter 100 cm, height 50, no overhang, 8 panels, no allowances: a gore
// of half-width a cos(s / R), a = pi R / 8, from its hem (s = 0) to the apex
// (s = pi R / 2). Turned end to end, a neighbour's half-width is a sin(s / R);
// the two clear each other when their centre lines lie a (cos + sin) apart at
// its largest, sqrt 2 a = 27.77 cm.
class HemisphereLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DesignInputs in;
    in.diameter = 100;
    in.height = 50;
    in.overhang = 0;
    in.panels = 8;
    in.points = 2000;
    in.precision = "3";
    record_ = new DesignRecord;
    GenerateDesign(*record_, in);
    pattern_ = new GorePattern(BuildPattern(*record_, PatternOptions{0, 0, 0, 0}));
  }
  static void TearDownTestSuite() {
    delete pattern_;
    delete record_;
  }

  static FabricLayout Lay(double widthCm, bool alternate = true) {
    FabricOptions options;
    options.rollWidthMm = widthCm * 10;
    options.pieces = 8;
    options.alternate = alternate;
    return LayOutFabric(*pattern_, options);
  }

  static constexpr double kR = 500;  // mm
  static constexpr double kHalfWidth = std::numbers::pi * kR / 8;
  static constexpr double kGoreLength = std::numbers::pi * kR / 2;
  static DesignRecord* record_;
  static GorePattern* pattern_;
};
DesignRecord* HemisphereLayout::record_ = nullptr;
GorePattern* HemisphereLayout::pattern_ = nullptr;

// On 152.4 cm five gores lie in the first band, against the start line,
// alternately turned, sqrt 2 a apart: 4 sqrt 2 a + 2 a = 150.35 cm. The
// rows' second row had to wait for the turned gores' hems (two gores, 2 L =
// 157.08 cm); three turned gores now reach into the first band instead. The
// one that ends furthest, P, lies between an upright gore U and the turned
// gore T above it and overlaps them along the roll by t = R tau: apex to
// apex with U (as on the 40 cm roll: y_P - y_U = 2 a sin(tau / 2)), and its
// side against T's hem corner where the band ends (y_T - a = y_P +
// a sin(tau)). With y_T - y_U = sqrt 2 a: sqrt 2 - 1 = 2 sin(tau / 2) +
// sin(tau), tau = 0.2080, and the length 2 L - R tau = 146.68 cm.
TEST_F(HemisphereLayout, FiveInTheFirstBandThreeReachingIntoIt) {
  const FabricLayout layout = Lay(152.4);
  ASSERT_EQ(layout.placements.size(), 8u);
  const double interlock = std::numbers::sqrt2 * kHalfWidth;  // 277.7 mm
  // tau by halving the interval: the right side grows on [0, 1].
  double lo = 0;
  double hi = 1;
  for (int k = 0; k < 60; ++k) {
    const double tau = (lo + hi) / 2;
    (2 * std::sin(tau / 2) + std::sin(tau) < std::numbers::sqrt2 - 1 ? lo : hi) = tau;
  }
  const double tau = (lo + hi) / 2;
  EXPECT_NEAR(tau, 0.2080, 1e-4);
  const double length = 2 * kGoreLength - kR * tau;
  EXPECT_NEAR(length, 1466.77, 0.01);
  // The polygons the search uses stand up to 0.02 mm outside each cut line.
  EXPECT_NEAR(layout.lengthMm, length, 0.2);
  EXPECT_LT(layout.lengthMm, 2 * kGoreLength);

  // The first band: every piece starting at the start line, the first on the
  // lower selvage and the last against the upper one.
  std::vector<FabricPlacement> first;
  for (const FabricPlacement& p : layout.placements) {
    const double start = p.turned ? p.alongMm - kGoreLength : p.alongMm;
    if (std::fabs(start) < 1e-6) {
      first.push_back(p);
    }
  }
  ASSERT_EQ(first.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    const FabricPlacement& p = first[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.turned, i % 2 == 1) << i;
    // Each contact is met by polygons up to 0.02 mm outside the cut lines.
    EXPECT_NEAR(p.acrossMm, kHalfWidth + i * interlock, 0.05 * (i + 1)) << i;
  }
  EXPECT_NEAR(first[4].acrossMm, 1524 - kHalfWidth, 1e-6);
  // P against the first upright gore and the turned one above it.
  bool found = false;
  for (const FabricPlacement& p : layout.placements) {
    if (p.turned && std::fabs(p.alongMm - length) < 0.2) {
      found =
          found || std::fabs(p.acrossMm - (kHalfWidth + 2 * kHalfWidth * std::sin(tau / 2))) < 0.2;
    }
  }
  EXPECT_TRUE(found) << "the gore at " << length << " mm, " << 2 * kHalfWidth * std::sin(tau / 2)
                     << " mm above the first";
  // 8 gores of 2 pi R^2 / 8 on 1524 mm.
  EXPECT_NEAR(layout.lowerBoundMm, 2 * std::numbers::pi * kR * kR / 1524, 0.5);
  EXPECT_EQ(FabricSummary(layout, FabricWidthUnit::Centimetres, {}),
            "8 gores on 1.47 m (147 cm) of 152.4 cm fabric (70.3 % used; at best 103.1 cm)");
}

// On a 40 cm roll one gore fills the width but for 2 b = 40 - 2 a = 0.73 cm.
// Two gores apex to apex, one against each selvage, overlap along the roll
// by t where their half-widths a sin(u / R) + a sin(v / R), u + v = t, first
// exceed 2 b: at u = v = t / 2, so t = 2 R asin(b / a) = 18.59 mm. Hem to hem
// nothing overlaps: four such pairs are 8 L - 4 t = 620.88 cm, where rows of
// one were 8 L = 628.32 cm.
TEST_F(HemisphereLayout, AFortyCentimetreRollHoldsPairsApexToApex) {
  const FabricLayout layout = Lay(40);
  ASSERT_EQ(layout.placements.size(), 8u);
  const double b = (400 - 2 * kHalfWidth) / 2;
  const double t = 2 * kR * std::asin(b / kHalfWidth);
  // The polygons the search uses stand up to 0.02 mm outside each cut line.
  EXPECT_NEAR(layout.lengthMm, 8 * kGoreLength - 4 * t, 0.5);
  EXPECT_NEAR(8 * kGoreLength - 4 * t, 6208.81, 0.01);
  for (const FabricPlacement& p : layout.placements) {
    const double selvage = p.turned ? 400 - kHalfWidth : kHalfWidth;
    EXPECT_TRUE(std::fabs(p.acrossMm - selvage) < 1e-6 ||
                std::fabs(p.acrossMm - (400 - selvage)) < 1e-6)
        << p.acrossMm;
  }
  EXPECT_GE(layout.lengthMm, layout.lowerBoundMm);
}

TEST_F(HemisphereLayout, ARollNarrowerThanTheHemIsRefusedNamingTheNarrowestThatWorks) {
  std::string message;
  const ShowMessage show = [&](const std::string& m) { message = m; };
  FabricTexts texts;
  texts.rollWidth = "39";
  EXPECT_FALSE(ReadFabricOptions(texts, FabricGrain::Along, FabricWidthUnit::Centimetres, *pattern_,
                                 {}, show));
  EXPECT_EQ(message,
            "The fabric layout cannot be made because the roll width is narrower than one piece "
            "along the grain: the narrowest roll that works is 39.27 cm.");
  texts.rollWidth = "39.27";
  message.clear();
  EXPECT_TRUE(ReadFabricOptions(texts, FabricGrain::Along, FabricWidthUnit::Centimetres, *pattern_,
                                {}, show))
      << message;
  // Across the grain the gore's length must fit: 78.54 cm, 30.93 in.
  texts.rollWidth = "30";
  EXPECT_FALSE(
      ReadFabricOptions(texts, FabricGrain::Across, FabricWidthUnit::Inches, *pattern_, {}, show));
  EXPECT_NE(message.find("the narrowest roll that works is 30.93 in."), std::string::npos)
      << message;
}

TEST_F(HemisphereLayout, RefusesEntriesNamingTheirField) {
  struct Case {
    FabricTexts texts;
    FabricField field;
    std::string message;
  };
  const std::string cannot = "The fabric layout cannot be made because ";
  using enum FabricField;
  const Case cases[] = {
      {{"wide", "0", ""}, RollWidth, cannot + "the roll width is not a number."},
      {{"0", "0", ""}, RollWidth, cannot + "the roll width must be greater than 0."},
      {{"-150", "0", ""}, RollWidth, cannot + "the roll width must be greater than 0."},
      {{"150", "", ""}, Gap, cannot + "the gap is not a number."},
      {{"150", "-1", ""}, Gap, cannot + "the gap must not be negative."},
      {{"150", "0", "2.5"}, Pieces, cannot + "the number of pieces is not a whole number."},
      {{"150", "0", "0"}, Pieces, cannot + "the number of pieces must be from 1 to 1000."},
      {{"150", "0", "1001"}, Pieces, cannot + "the number of pieces must be from 1 to 1000."},
  };
  for (const Case& c : cases) {
    FabricRefusal refusal;
    EXPECT_FALSE(ReadFabricOptions(c.texts, FabricGrain::Along, FabricWidthUnit::Centimetres,
                                   *pattern_, {}, refusal))
        << c.message;
    EXPECT_EQ(refusal.message, c.message);
    EXPECT_EQ(refusal.field, c.field) << c.message;
  }
  const std::optional<FabricOptions> options =
      ReadFabricOptions({"60", "1,5", "1000"}, FabricGrain::Bias, FabricWidthUnit::Inches,
                        *pattern_, {","}, [](const std::string& m) { ADD_FAILURE() << m; });
  ASSERT_TRUE(options);
  EXPECT_DOUBLE_EQ(options->rollWidthMm, 1524);
  EXPECT_DOUBLE_EQ(options->gapMm, 1.5);
  EXPECT_EQ(options->pieces, 1000);
  EXPECT_EQ(options->grain, FabricGrain::Bias);
}

TEST(FabricSummary, GivesTheDecimalsInEitherUnitAndTheLengthToBuy) {
  FabricLayout layout;
  layout.placements.resize(8);
  layout.lengthMm = 1571;
  layout.rollWidthMm = 1524;
  layout.usedPercent = 65.6;
  layout.lowerBoundMm = 1030;
  // The length to buy rounded up: 157.1 cm to 158 cm; 61.85 in, 1.718 yd,
  // to 1 3/4 yd.
  EXPECT_EQ(FabricSummary(layout, FabricWidthUnit::Centimetres, {}),
            "8 gores on 1.58 m (158 cm) of 152.4 cm fabric (65.6 % used; at best 103.0 cm)");
  EXPECT_EQ(FabricSummary(layout, FabricWidthUnit::Inches, {","}),
            "8 gores on 1 3/4 yd (63 in) of 60,00 in fabric (65,6 % used; at best 40,55 in)");
  EXPECT_EQ(FabricToBuy(layout, FabricWidthUnit::Inches, {}).mm, 1600.2);
  layout.lengthMm = 1570.2;
  EXPECT_EQ(FabricSummary(layout, FabricWidthUnit::Centimetres, {}).substr(0, 27),
            "8 gores on 1.58 m (158 cm) ");
  layout.placements.resize(1);
  EXPECT_EQ(FabricSummary(layout, FabricWidthUnit::Centimetres, {}).substr(0, 11), "1 gore on 1");
}

// ---- Against an independent search ----

// The best an independent nesting search (a bottom-left fill over
// orientations and placement orders, then ruin and recreate) found on each
// case, with the default allowances: the layout is within 2 % of each, and
// shorter than that search over all seven.
TEST(FabricLayoutAgainstASearch, WithinTwoPercentOfTheBestItFoundAndShorterOverAll) {
  struct Case {
    const char* name;
    double diameter = 0, height = 0, overhang = 0;  // 0: the default design
    int16_t panels = 0, points = 0;
    double rollCm = 0;
    FabricGrain grain = FabricGrain::Along;
    double bestCm = 0;
  };
  const Case kCases[] = {
      {"default, 152.4 cm, along", 0, 0, 0, 0, 0, 152.4, FabricGrain::Along, 179.98},
      {"default, 152.4 cm, bias", 0, 0, 0, 0, 0, 152.4, FabricGrain::Bias, 192.47},
      {"default, 112 cm, bias", 0, 0, 0, 0, 0, 112, FabricGrain::Bias, 251.67},
      {"default, 90 cm, along", 0, 0, 0, 0, 0, 90, FabricGrain::Along, 309.52},
      {"16 gores of 20 points, 152.4 cm, along", 150, 75, 10, 16, 20, 152.4, FabricGrain::Along,
       370.19},
      {"a bottle rocket's 6 gores, 152.4 cm, along", 60, 25, 5, 6, 0, 152.4, FabricGrain::Along,
       63.07},
      {"12 gores longer than the roll is wide, 112 cm, along", 300, 150, 10, 12, 0, 112,
       FabricGrain::Along, 2265.98},
  };
  double total = 0;
  double searchTotal = 0;
  for (const Case& c : kCases) {
    DesignInputs in;
    if (c.diameter > 0) {
      in.diameter = c.diameter;
      in.height = c.height;
      in.overhang = c.overhang;
      in.panels = c.panels;
    }
    if (c.points > 0) {
      in.points = c.points;
    }
    DesignRecord record;
    GenerateDesign(record, in);
    const GorePattern pattern = BuildPattern(record, PatternOptions{});
    FabricOptions options;
    options.rollWidthMm = c.rollCm * 10;
    options.grain = c.grain;
    options.pieces = pattern.nPanels;
    const FabricLayout layout = LayOutFabric(pattern, options);
    EXPECT_EQ(layout.placements.size(), static_cast<std::size_t>(pattern.nPanels)) << c.name;
    EXPECT_LE(layout.lengthMm / 10, 1.02 * c.bestCm) << c.name;
    total += layout.lengthMm / 10;
    searchTotal += c.bestCm;
  }
  EXPECT_LT(total, searchTotal);
}

// ---- Properties over a seeded sweep ----

struct SweepCase {
  DesignInputs design;
  PatternOptions options;
  FabricGrain grain = FabricGrain::Along;
  double widthFactor = 1;  // of the narrowest roll
  double gapMm = 0;
  int pieces = 0;
};

SweepCase DrawCase(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  SweepCase c;
  c.design.diameter = 50 + 750 * unit(random);
  c.design.height = c.design.diameter * (0.2 + 0.6 * unit(random));
  c.design.panels = static_cast<int16_t>(4 + unit(random) * 28);
  const double width = c.design.diameter * std::numbers::pi / c.design.panels;
  c.design.overhang = unit(random) < 0.4 ? 0 : width / 2 * 0.9 * unit(random);
  c.design.points = static_cast<int16_t>(5 + unit(random) * 40);
  c.design.precision = "2";
  c.options.dSeamAllowance = unit(random) < 0.2 ? 0 : 3 * unit(random);
  c.options.dHemAllowance = unit(random) < 0.2 ? 0 : 4 * unit(random);
  c.options.dVentAllowance = 3 * unit(random);
  c.options.dVentDiameter = unit(random) < 0.5 ? 0 : c.design.diameter * 0.15 * unit(random);
  const double pick = unit(random);
  c.grain = pick < 0.4 ? FabricGrain::Along : pick < 0.7 ? FabricGrain::Bias : FabricGrain::Across;
  c.widthFactor = unit(random) < 0.1 ? 1 : 1 + 4 * unit(random);
  c.gapMm = unit(random) < 0.5 ? 0 : 20 * unit(random);
  // Up to 20 pieces: the sweep is of shapes, the benchmark times the counts.
  c.pieces =
      std::min(20, static_cast<int>(c.design.panels * (unit(random) < 0.7 ? 1 : 1 + unit(random))));
  return c;
}

TEST(FabricLayoutSweep, PiecesNeverOverlapKeepTheGapStayOnTheRollTheSameEachTime) {
  std::mt19937_64 random(20261224);
  int checked = 0;
  for (int n = 0; n < 30; ++n) {
    const SweepCase c = DrawCase(random);
    DesignRecord record;
    GenerateDesign(record, c.design);
    if (!CheckPatternDesign(record, [](const std::string&) {})) {
      continue;
    }
    const GorePattern pattern = BuildPattern(record, c.options);
    FabricOptions options;
    options.grain = c.grain;
    options.rollWidthMm = NarrowestRollMm(pattern, c.grain) * c.widthFactor;
    options.gapMm = c.gapMm;
    options.pieces = c.pieces;
    const FabricLayout layout = LayOutFabric(pattern, options);
    const std::string name = "case " + std::to_string(n) + ": D " + NumberText(c.design.diameter) +
                             ", " + std::to_string(c.design.panels) + " panels, grain " +
                             FabricGrainName(c.grain) + ", width " +
                             NumberText(options.rollWidthMm) + ", gap " + NumberText(c.gapMm);
    ASSERT_EQ(layout.placements.size(), static_cast<std::size_t>(c.pieces)) << name;
    const double area = std::fabs(Area(Polygon(pattern.cutLine)));
    std::vector<std::vector<P>> polys;
    std::vector<Box> boxes;
    double far = 0;
    std::vector<std::vector<P>> coarse;
    for (const FabricPlacement& p : layout.placements) {
      polys.push_back(Polygon(PlacedOutline(pattern.cutLine, p)));
      coarse.push_back(Polygon(PlacedOutline(pattern.cutLine, p), 64));
      boxes.push_back(BoxOf(polys.back()));
      const Box& b = boxes.back();
      const double slack = 1e-9 * options.rollWidthMm;
      EXPECT_GE(b.minY, -slack) << name;
      EXPECT_LE(b.maxY, options.rollWidthMm + slack) << name;
      EXPECT_GE(b.minX, -slack) << name;
      far = std::max(far, b.maxX);
    }
    // The length is the layout's extent, no more (the samples lie on it).
    EXPECT_NEAR(layout.lengthMm, far, 1e-6 * layout.lengthMm) << name;
    EXPECT_GE(layout.lengthMm, layout.lowerBoundMm * (1 - 1e-9)) << name;
    for (std::size_t i = 0; i < polys.size(); ++i) {
      for (std::size_t j = i + 1; j < polys.size(); ++j) {
        if (Meet(boxes[i], boxes[j])) {
          EXPECT_LE(SharedArea(polys[i], polys[j]), 1e-6 * area)
              << name << ", pieces " << i << " and " << j;
        }
      }
    }
    // The gap is kept between cut lines in every direction: each sample of
    // one outline lies at least the gap from every edge of another, less the
    // chords' 0.1 mm at most inside an arc.
    if (c.gapMm > 0) {
      for (std::size_t i = 0; i < polys.size(); ++i) {
        for (std::size_t j = 0; j < polys.size(); ++j) {
          if (i != j && Meet(Grown(boxes[i], c.gapMm), boxes[j])) {
            EXPECT_GE(Distance(coarse[i], coarse[j]), c.gapMm - 0.1)
                << name << ", pieces " << i << " and " << j;
          }
        }
      }
    }
    // The same inputs, the same layout to the last bit.
    if (n % 5 != 0) {
      ++checked;
      continue;
    }
    const FabricLayout again = LayOutFabric(pattern, options);
    ASSERT_EQ(again.placements.size(), layout.placements.size()) << name;
    for (std::size_t i = 0; i < again.placements.size(); ++i) {
      EXPECT_EQ(again.placements[i].alongMm, layout.placements[i].alongMm) << name;
      EXPECT_EQ(again.placements[i].acrossMm, layout.placements[i].acrossMm) << name;
    }
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

}  // namespace

namespace {

// The grain line a sewer lays along the selvage runs along the roll on every
// piece the layout places, for each grain: along the centre line, square to
// it or at 45 degrees on the pattern, with a head at both ends, inside the
// sew line and right of the centre line's dimension line.
TEST(FabricGrainLineTest, EveryPlacedPiecesGrainLineRunsAlongTheRoll) {
  DesignRecord record;
  GenerateDesign(record);
  for (const FabricGrain grain : {FabricGrain::Along, FabricGrain::Across, FabricGrain::Bias}) {
    SCOPED_TRACE(FabricGrainName(grain));
    GorePattern pattern = BuildPattern(record, {});
    OrientGrainLine(pattern, GrainAngleOnPattern(grain));
    const PatternLine& line = pattern.grainLine;
    const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
    EXPECT_GT(length, 100);
    ASSERT_EQ(pattern.grainHead.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      const PatternPoint tip = k < 2 ? line.to : line.from;
      EXPECT_EQ(pattern.grainHead[k].from, tip);
    }
    const std::vector<P> sew = outline_checks::Points(SampleOutline(pattern.sewLine));
    for (const PatternPoint p : {line.from, line.to}) {
      EXPECT_TRUE(outline_checks::Inside(sew, {p.x, p.y}));
      if (grain != FabricGrain::Along) {
        EXPECT_GT(p.x, 5);
      }
    }
    FabricOptions options;
    options.grain = grain;
    options.pieces = 8;
    options.rollWidthMm = 3000;
    const FabricLayout layout = LayOutFabric(pattern, options);
    ASSERT_EQ(layout.placements.size(), 8u);
    for (const FabricPlacement& placement : layout.placements) {
      const PatternPoint a = PlacedPoint(line.from, placement);
      const PatternPoint b = PlacedPoint(line.to, placement);
      // Across the roll (y) by no more than rounding.
      EXPECT_NEAR(b.y - a.y, 0, 1e-9 * length);
      EXPECT_NEAR(std::fabs(b.x - a.x), length, 1e-9 * length);
    }
  }
}

}  // namespace
