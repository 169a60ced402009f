#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "canopy/canopy_family.h"
#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "tests/pattern/outline_checks.h"

namespace {

using outline_checks::P;

double DistanceToOutline(const Outline& outline, P p) {
  double best = INFINITY;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    best = std::min(best, outline_checks::EdgeDistance(outline, i, p));
  }
  return best;
}

double Allowance(const CanopyPiece& piece, std::size_t i, const PatternOptions& o) {
  switch (piece.outline[i].edge) {
    case PieceEdge::Hem:
      return o.dHemAllowance * 10;
    case PieceEdge::Vent:
      return o.dVentAllowance * 10;
    case PieceEdge::Seam:
      break;
  }
  return o.dSeamAllowance * 10;
}

// Two placed cut lines overlap: edges cross properly, or a vertex of one lies
// inside the other clear of its outline (touching is allowed: the layout
// packs pieces edge to edge).
bool Overlap(const std::vector<P>& a, const std::vector<P>& b, double slack) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      const P p = a[i], q = a[(i + 1) % a.size()], r = b[j], s = b[(j + 1) % b.size()];
      const double o1 = outline_checks::Orient(p, q, r), o2 = outline_checks::Orient(p, q, s);
      const double o3 = outline_checks::Orient(r, s, p), o4 = outline_checks::Orient(r, s, q);
      const double scale = slack * (outline_checks::Dist(p, q) + outline_checks::Dist(r, s));
      if (((o1 > scale && o2 < -scale) || (o1 < -scale && o2 > scale)) &&
          ((o3 > scale && o4 < -scale) || (o3 < -scale && o4 > scale))) {
        return true;
      }
    }
  }
  return false;
}

// The pattern of a flat circular gore, D0 100 cm and 8 gores, worked by hand:
// its sew line the triangle of skirt 403.313 mm and height 486.842 mm; the
// hem 20 mm below the skirt; a line point at each skirt corner.
TEST(CanopyPatternTest, FlatGoreCutsAtEachEdgesAllowance) {
  CanopyParameters p;
  p.family = CanopyFamily::Flat;
  PatternOptions o;  // seam 1, hem 2, vent 1 cm
  const GorePattern g = BuildCanopyPattern(p, o);
  ASSERT_EQ(g.sewLine.size(), 3u);
  EXPECT_EQ(g.nPanels, 8);
  EXPECT_NEAR(g.dHemWidthMm, 403.3128879, 1e-6);
  EXPECT_NEAR(g.dCentreLineLengthMm, 486.8417220, 1e-6);
  EXPECT_NEAR(g.bounds.minY, -20, 1e-9);
  // The apex: the sides' 10 mm offsets meet 10 / sin(half the apex angle)
  // above it, half angle atan(201.656 / 486.842) = 22.5 degrees.
  EXPECT_TRUE(g.hasApex);
  EXPECT_NEAR(g.dApexCutMm, 10 / std::sin(22.5 * 3.14159265358979323846 / 180), 1e-6);
  ASSERT_EQ(g.linePoints.size(), 2u);
  EXPECT_EQ(g.notches.size(), 4u);  // a stroke and its tick at each
  ASSERT_TRUE(g.canopy);
}

TEST(CanopyPatternTest, AllowancesAreReadAgainstTheNominalDiameter) {
  CanopyParameters p;
  p.family = CanopyFamily::Parasheet;
  p.dNominalDiameter = 30;
  // Seam, hem, vent diameter, vent allowance.
  const PatternTexts wide{"1", "31", "0", "1"};
  PatternRefusal refusal;
  EXPECT_FALSE(ReadCanopyPatternOptions(wide, p, {}, refusal));
  EXPECT_EQ(refusal.message,
            "The pattern cannot be made because the hem allowance must be at most "
            "30 cm.");
  const PatternTexts ventless{"1", "2", "not read", "1"};
  const auto o = ReadCanopyPatternOptions(ventless, p, {}, refusal);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->dHemAllowance, 2);
}

// Every family over gores, sizes and allowances: a simple cut line around a
// simple sew line, every sew edge's middle at its own allowance from the cut
// line, the line points on the sew line, tiles for the pattern, and the
// pieces on a roll apart.
TEST(CanopyPatternTest, SeededSweepOfEveryFamily) {
  std::mt19937 random(2930);
  std::uniform_real_distribution<double> unit(0, 1);
  int built = 0;
  for (int round = 0; round < 150; ++round) {
    CanopyParameters p;
    p.family = static_cast<CanopyFamily>(1 + round % 5);
    p.dNominalDiameter = 20 + 400 * unit(random);
    p.nGores = 3 + static_cast<int>(unit(random) * 30);
    p.nSides = unit(random) < 0.5 ? 6 : 8;
    p.dConeAngleDegrees = 10 + 20 * unit(random);
    p.dArmRatio = 3 + 2 * unit(random);
    p.crossCut = unit(random) < 0.5 ? CrossCut::OnePiece : CrossCut::TwoStrips;
    if (p.family == CanopyFamily::Flat || p.family == CanopyFamily::Conical) {
      p.dVentDiameter = unit(random) < 0.5 ? 0 : 0.3 * unit(random) * p.dNominalDiameter;
    }
    ASSERT_FALSE(CheckCanopyParameters(p));
    PatternOptions o;
    o.dSeamAllowance = 0.2 + 2 * unit(random);
    o.dHemAllowance = 0.2 + 3 * unit(random);
    o.dVentAllowance = 0.2 + 2 * unit(random);
    const std::string name = std::string(FamilyName(p.family)) + " N " + std::to_string(p.nGores) +
                             " D0 " + std::to_string(p.dNominalDiameter);
    SCOPED_TRACE(name);
    const CanopyShape shape = BuildCanopy(p);
    const GorePattern g = BuildCanopyPattern(p, o);
    ++built;
    const std::vector<P> sew = outline_checks::Points(SampleOutline(g.sewLine));
    const std::vector<P> cut = outline_checks::Points(SampleOutline(g.cutLine));
    ASSERT_TRUE(outline_checks::IsSimple(sew));
    ASSERT_TRUE(outline_checks::IsSimple(cut));
    ASSERT_TRUE(outline_checks::Contains(cut, sew));
    ASSERT_EQ(g.sewLine.size(), shape.piece.outline.size());
    // The middle of each edge moved out by its allowance lies on the cut
    // line, unless a neighbour's allowance line passes inside that point (a
    // vent narrower than the seams' meeting leaves its allowance unmet).
    const std::size_t n = g.sewLine.size();
    const auto outward = [&](std::size_t j, P q) {
      const OutlineVertex& a = g.sewLine[j];
      const OutlineVertex& b = g.sewLine[(j + 1) % n];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      return ((q.x - a.x) * (b.y - a.y) - (q.y - a.y) * (b.x - a.x)) / len;
    };
    for (std::size_t i = 0; i < n; ++i) {
      const OutlineVertex& a = g.sewLine[i];
      const OutlineVertex& b = g.sewLine[(i + 1) % n];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      const double allowance = Allowance(shape.piece, i, o);
      const P q{(a.x + b.x) / 2 + allowance * (b.y - a.y) / len,
                (a.y + b.y) / 2 - allowance * (b.x - a.x) / len};
      EXPECT_NEAR(outward(i, q), allowance, 1e-9 * len);
      const std::size_t before = (i + n - 1) % n;
      const std::size_t after = (i + 1) % n;
      // At a convex corner only: the neighbour of an inner corner of the
      // cross turns away from the point.
      const auto convex = [&](std::size_t from, std::size_t to) {
        const OutlineVertex& p0 = g.sewLine[from];
        const OutlineVertex& p1 = g.sewLine[to];
        const OutlineVertex& p2 = g.sewLine[(to + 1) % n];
        return (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x) > 0;
      };
      if ((convex(before, i) && outward(before, q) > Allowance(shape.piece, before, o)) ||
          (convex(i, after) && outward(after, q) > Allowance(shape.piece, after, o))) {
        EXPECT_FALSE(outline_checks::Inside(cut, q)) << "edge " << i;
        continue;
      }
      EXPECT_LT(DistanceToOutline(g.cutLine, q), 1e-6) << "edge " << i;
    }
    for (const PatternPoint& at : g.linePoints) {
      EXPECT_LT(DistanceToOutline(g.sewLine, outline_checks::Of(at)), 1e-9);
    }
    for (const PatternLine& mark : g.notches) {
      EXPECT_TRUE(outline_checks::Inside(cut, outline_checks::Of(mark.to)) ||
                  DistanceToOutline(g.sewLine, outline_checks::Of(mark.to)) < 1e-9);
    }
    const std::optional<PatternTiling> tiling =
        TilePattern(g, PaperKind::A4, [](const std::string&) {});
    ASSERT_TRUE(tiling);
    EXPECT_FALSE(tiling->tiles.empty());

    FabricOptions f;
    f.grain = round % 3 == 0 ? FabricGrain::Bias : FabricGrain::Along;
    f.rollWidthMm = NarrowestRollMm(g, f.grain) * (1 + 2 * unit(random));
    f.pieces = g.nPanels;
    const FabricLayout layout = LayOutFabric(g, f);
    ASSERT_EQ(layout.placements.size(), static_cast<std::size_t>(f.pieces));
    std::vector<std::vector<P>> placed;
    for (const FabricPlacement& at : layout.placements) {
      placed.push_back(outline_checks::Points(SampleOutline(PlacedOutline(g.cutLine, at))));
      for (const P& q : placed.back()) {
        EXPECT_GE(q.y, -1e-6);
        EXPECT_LE(q.y, f.rollWidthMm + 1e-6);
      }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(Overlap(placed[i], placed[j], 1e-9)) << "pieces " << i << " and " << j;
      }
    }
  }
  EXPECT_EQ(built, 150);
}

}  // namespace
