/*
 * Checks the outlines and figures that BuildCanopy gives for each canopy family except the dome,
 * and the refusals of CheckCanopyParameters. Single designs are compared with fixed numbers; a
 * seeded sweep then tests rules that must hold for any accepted parameters. Shoelace, Width and
 * SegmentsCross measure the outlines from their vertices alone, so an error in the library's own
 * area is not repeated here. Several tests leave parameters unset, and their figures depend on the
 * defaults.
 */
#include "canopy/canopy_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-4;  // cm
constexpr double kPiTest = 3.14159265358979323846;

// The test's own area: the shoelace of the straight edges (no family has arcs yet).
double Shoelace(const std::vector<PieceVertex>& v) {
  // The sum is positive for a counter-clockwise outline, and the sweep relies on that sign. A
  // rectangle 2 wide and 1 high sums to 4 and returns 2.
  double twice = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const PieceVertex& a = v[i];
    const PieceVertex& b = v[(i + 1) % v.size()];
    // The formula holds for straight edges only, so a curved one fails the test rather than giving
    // a wrong area.
    EXPECT_EQ(a.bulge, 0);
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

double Width(const PieceVertex& a, const PieceVertex& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The figures below were worked in Python from the closed forms, independently
// of the code.
TEST(CanopyFamilyTest, FlatCircularOfEightGores) {
  CanopyParameters p;
  p.family = CanopyFamily::Flat;
  p.nGores = 8;
  p.dNominalDiameter = 100;
  ASSERT_FALSE(CheckCanopyParameters(p));
  // The eight triangles together hold S0: 8 * R² sin(45°) / 2 = 7853.98 gives R = 52.695. From it
  // follow e = 2 R sin(22.5°) = 40.331 and h = R cos(22.5°) = 48.684.
  const CanopyShape s = BuildCanopy(p);
  ASSERT_EQ(s.piece.outline.size(), 3u);
  EXPECT_EQ(s.piece.count, 8);
  EXPECT_NEAR(s.dSkirtDiameter / 2, 52.695368262770, kTol);                           // R
  EXPECT_NEAR(Width(s.piece.outline[0], s.piece.outline[1]), 40.331288793079, kTol);  // e
  EXPECT_NEAR(s.piece.outline[2].y, 48.684172196118, kTol);                           // h
  // The width 20 cm up, on the sides' lines.
  const PieceVertex& apex = s.piece.outline[2];
  const PieceVertex& right = s.piece.outline[1];
  // The width shrinks evenly towards the apex: t = 20 / 48.684 = 0.411 leaves 0.589 of 40.331,
  // which is 23.763.
  const double t = 20 / apex.y;
  EXPECT_NEAR(2 * (right.x + t * (apex.x - right.x)), 23.762746298155, kTol);
  EXPECT_NEAR(s.dS0, 7853.981633974483, 1e-9);
  EXPECT_EQ(s.piece.outline[0].edge, PieceEdge::Hem);
  EXPECT_TRUE(s.piece.outline[0].linePoint && s.piece.outline[1].linePoint);
  EXPECT_FALSE(s.piece.outline[2].linePoint);
  EXPECT_DOUBLE_EQ(s.drag.cd, 0.75);
  EXPECT_NEAR(s.dDpMin, 67, 1e-9);
  EXPECT_NEAR(s.dDpMax, 70, 1e-9);
}

TEST(CanopyFamilyTest, FlatVentEndsTheGoreAtItsCornerDiameter) {
  // The gore count and nominal diameter stay at their defaults; the figures below hold for 8 gores
  // and 100 cm.
  CanopyParameters p;
  p.family = CanopyFamily::Flat;
  p.dVentDiameter = 20;
  const CanopyShape s = BuildCanopy(p);
  ASSERT_EQ(s.piece.outline.size(), 4u);
  // y = h (1 - Dv / (2 R)) = 48.684172 * (1 - 20 / 105.390737)
  EXPECT_NEAR(s.piece.outline[2].y, 39.445462553287, kTol);
  EXPECT_EQ(s.piece.outline[2].edge, PieceEdge::Vent);
  // The vent edge's width is the vent's side: 20 sin(pi / 8).
  EXPECT_NEAR(Width(s.piece.outline[2], s.piece.outline[3]), 7.653668647302, kTol);
  // The cloth leaves out the vent, while S0 counts it in.
  EXPECT_NEAR(s.dClothArea, 8 * Shoelace(s.piece.outline), 1e-6);
}

TEST(CanopyFamilyTest, HexagonalParasheetAcrossFlats) {
  CanopyParameters p;
  p.family = CanopyFamily::Parasheet;
  p.nSides = 6;
  p.across = PolygonAcross::Flats;
  // The size across flats fixes the area, and the area the nominal diameter: 0.866025 * 60.96² =
  // 3218.256 cm², and sqrt(4 * 3218.256 / pi) = 64.0126.
  p.dNominalDiameter = NominalDiameterForNaturalSize(p, 60.96);
  EXPECT_NEAR(p.dNominalDiameter, 64.012580278896, kTol);
  const CanopyShape s = BuildCanopy(p);
  EXPECT_NEAR(s.dNaturalSize, 60.96, 1e-9);
  ASSERT_EQ(s.piece.outline.size(), 6u);
  EXPECT_EQ(s.piece.count, 1);
  EXPECT_NEAR(Shoelace(s.piece.outline), 3218.255709152074, kTol);
  // The bottom flat lies 30.48 cm below the centre, the corners 35.1953 out.
  EXPECT_NEAR(s.piece.outline[0].y, -30.48, 1e-9);
  // The skirt is measured across the corners even though the size was given across the flats:
  // 60.96 / cos(30°) = 70.39.
  EXPECT_NEAR(s.dSkirtDiameter, 70.390544819599, kTol);
  for (const PieceVertex& v : s.piece.outline) {
    EXPECT_EQ(v.edge, PieceEdge::Hem);
    EXPECT_TRUE(v.linePoint);
  }
}

TEST(CanopyFamilyTest, ConicalOfEightGoresAtTwentyDegrees) {
  CanopyParameters p;
  p.family = CanopyFamily::Conical;
  p.dConeAngleDegrees = 20;
  const CanopyShape s = BuildCanopy(p);
  ASSERT_EQ(s.piece.outline.size(), 3u);
  const std::vector<PieceVertex>& v = s.piece.outline;
  EXPECT_NEAR(Width(v[1], v[2]), 54.090627433306, kTol);  // seam L
  EXPECT_NEAR(Width(v[0], v[1]), 38.902498248576, kTol);  // skirt width
  EXPECT_NEAR(v[2].y, 50.472218929166, kTol);             // gore height
  // The angle at the apex is less than the 45 degrees of a flat gore. Eight of them fall about
  // 22.8 degrees short of a full circle, and that gap is what makes the sewn canopy a cone.
  EXPECT_NEAR(2 * std::atan(v[1].x / v[2].y) * 180 / kPiTest, 42.151854548173, kTol);
  EXPECT_NEAR(s.dSkirtDiameter / 2, 50.828563452758, kTol);  // L cos(mu)
  EXPECT_DOUBLE_EQ(s.drag.cd, 0.8);
}

TEST(CanopyFamilyTest, CrossAtArmRatioThree) {
  CanopyParameters p;
  p.family = CanopyFamily::Cross;
  p.dArmRatio = 3;
  // Both cuts have the same arms. With L = 3 W, the cross's area 2 L W - W² = 5 W² equals 7853.98,
  // so W = 39.633 and L = 118.900.
  for (const CrossCut cut : {CrossCut::OnePiece, CrossCut::TwoStrips}) {
    p.crossCut = cut;
    const CanopyShape s = BuildCanopy(p);
    double minX = 0, maxX = 0, maxY = 0;
    int lines = 0;
    for (const PieceVertex& v : s.piece.outline) {
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      maxY = std::max(maxY, v.y);
      lines += v.linePoint ? 1 : 0;
    }
    // Doubling maxY gives the span only because the outline is centred on the origin.
    EXPECT_NEAR(2 * maxY, 118.899818928180, kTol);  // span L
    EXPECT_EQ(lines * s.piece.count, 8);            // two corners at each arm's end
    if (cut == CrossCut::OnePiece) {
      EXPECT_NEAR(maxX - minX, 118.899818928180, kTol);
      EXPECT_EQ(s.piece.outline.size(), 12u);
      EXPECT_NEAR(Shoelace(s.piece.outline), 7853.981633974483, 1e-6);
    } else {
      EXPECT_NEAR(maxX - minX, 39.633272976060, kTol);  // W
      EXPECT_EQ(s.piece.count, 2);
      // The strips overlap in the centre square, so the cloth is 6 W² = 9424.78 cm², more than S0.
      EXPECT_NEAR(s.dClothArea, 2 * 118.899818928180 * 39.633272976060, 1e-6);
    }
  }
}

TEST(CanopyFamilyTest, AnnularGoreBetweenSkirtAndVent) {
  CanopyParameters p;
  p.family = CanopyFamily::Annular;
  const CanopyShape s = BuildCanopy(p);
  ASSERT_EQ(s.piece.outline.size(), 4u);
  const std::vector<PieceVertex>& v = s.piece.outline;
  // An edge here is an eighth of the circle's circumference, not the chord used for the flat gore:
  // pi * 104 / 8 = 40.84 cm.
  EXPECT_NEAR(Width(v[0], v[1]), kPiTest * 104 / 8, kTol);
  EXPECT_NEAR(Width(v[2], v[3]), kPiTest * 61.1 / 8, kTol);
  // 100^2 / (2 (104 + 61.1)): the height at which eight gores hold S0.
  EXPECT_NEAR(v[2].y, 30.284675953967, kTol);
  EXPECT_EQ(v[2].edge, PieceEdge::Vent);
  EXPECT_DOUBLE_EQ(s.drag.cd, 0.9);
}

TEST(CanopyFamilyTest, RefusalsNameTheEntryAndItsRange) {
  struct Case {
    CanopyParameters p;
    std::string message;
  };
  CanopyParameters flat;
  flat.family = CanopyFamily::Flat;
  CanopyParameters few = flat;
  few.nGores = 2;
  CanopyParameters wide = flat;
  wide.dVentDiameter = 105.4;  // the skirt is 105.39 cm across its corners
  CanopyParameters heptagon;
  heptagon.family = CanopyFamily::Parasheet;
  heptagon.nSides = 7;
  CanopyParameters steep;
  steep.family = CanopyFamily::Conical;
  steep.dConeAngleDegrees = 31;
  CanopyParameters stubby;
  stubby.family = CanopyFamily::Cross;
  stubby.dArmRatio = 2.9;
  // Copied from the stubby cross, then given an allowed arm ratio, so that the vent is the only
  // thing left to refuse.
  CanopyParameters ventedCross = stubby;
  ventedCross.dArmRatio = 3;
  ventedCross.dVentDiameter = 5;
  CanopyParameters huge = flat;
  huge.dNominalDiameter = 10001;
  CanopyParameters dome;
  dome.family = CanopyFamily::Dome;
  const std::string c = "The canopy cannot be made because ";
  const Case cases[] = {
      {few, c + "the number of gores must be from 3 to 64."},
      {wide, c + "the vent diameter must be less than the skirt's 105.390736525541 cm across "
                 "its corners."},
      {heptagon, c + "a parasheet has 6 or 8 sides."},
      {steep, c + "the cone angle must be from 10 to 30 degrees."},
      {stubby, c + "the arm ratio must be from 3 to 5."},
      {ventedCross, c + "only flat circular and conical canopies take a vent diameter."},
      {huge, c + "the nominal diameter must be from 1 to 10000 cm."},
      {dome, c + "the dome is designed in the main window."},
  };
  for (const Case& k : cases) {
    const auto refusal = CheckCanopyParameters(k.p);
    // ASSERT ends the test here if there is no refusal, since the next line dereferences it.
    ASSERT_TRUE(refusal) << k.message;
    EXPECT_EQ(*refusal, k.message);
  }
}

TEST(CanopyFamilyTest, NamesReadBack) {
  for (const CanopyFamily f : {CanopyFamily::Dome, CanopyFamily::Flat, CanopyFamily::Parasheet,
                               CanopyFamily::Conical, CanopyFamily::Cross, CanopyFamily::Annular}) {
    EXPECT_EQ(FamilyFromName(FamilyName(f)), f);
  }
  EXPECT_FALSE(FamilyFromName("ringsail"));
}

// The ends of each segment must lie on opposite sides of the other's line, which makes both
// products negative. For (0,0)-(2,2) and (0,2)-(2,0) each product is 4 * -4 = -16. Segments that
// only touch or lie on one line give a zero and do not count as crossing.
bool SegmentsCross(const PieceVertex& a, const PieceVertex& b, const PieceVertex& c,
                   const PieceVertex& d) {
  const auto side = [](const PieceVertex& p, const PieceVertex& q, const PieceVertex& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Every family over gores, sizes and its own parameters: a simple closed
// counter-clockwise outline, S0 the cloth of its pieces (the centre square
// of two strips counted once, a vent counted in), D0 from S0.
TEST(CanopyFamilyTest, SeededSweepKeepsOutlinesClosedAndS0) {
  // The fixed seed repeats the same draws on each run. Adding, removing or reordering a draw
  // changes the designs that follow.
  std::mt19937 random(2029);
  std::uniform_real_distribution<double> unit(0, 1);
  int built = 0;
  for (int round = 0; round < 3000; ++round) {
    CanopyParameters p;
    // Cycles through the enumerator values 1 to 5, 600 rounds each, so reordering the enum changes
    // which families are swept.
    p.family = static_cast<CanopyFamily>(1 + round % 5);
    // Spreads the sizes evenly over the powers of ten from 1 to 10000 cm; a draw of 0.5 gives 100.
    p.dNominalDiameter = std::pow(10, unit(random) * 4);
    // The draw stays below 1, so the cast yields 0 to 61 and the count runs from 3 to 64, the
    // accepted range.
    p.nGores = 3 + static_cast<int>(unit(random) * 62);
    p.nSides = unit(random) < 0.5 ? 6 : 8;
    p.across = unit(random) < 0.5 ? PolygonAcross::Flats : PolygonAcross::Corners;
    p.dConeAngleDegrees = 10 + 20 * unit(random);
    p.dArmRatio = 3 + 2 * unit(random);
    p.crossCut = unit(random) < 0.5 ? CrossCut::OnePiece : CrossCut::TwoStrips;
    // Other families refuse a vent, so giving them one would only lose rounds.
    if (p.family == CanopyFamily::Flat || p.family == CanopyFamily::Conical) {
      p.dVentDiameter = unit(random) < 0.5 ? 0 : unit(random) * p.dNominalDiameter;
    }
    if (CheckCanopyParameters(p)) {
      continue;  // a vent wider than the skirt
    }
    ++built;
    const CanopyShape s = BuildCanopy(p);
    const std::vector<PieceVertex>& v = s.piece.outline;
    ASSERT_GE(v.size(), 3u);
    const double area = Shoelace(v);
    ASSERT_GT(area, 0);  // counter-clockwise
    for (std::size_t i = 0; i < v.size(); ++i) {
      ASSERT_GT(Width(v[i], v[(i + 1) % v.size()]), 1e-9 * p.dNominalDiameter);
      // Starts two edges on, because neighbours share a vertex. The test below leaves out the last
      // edge against the first for the same reason, so a triangle has no pair to compare.
      for (std::size_t j = i + 2; j < v.size(); ++j) {
        if ((j + 1) % v.size() != i) {
          ASSERT_FALSE(SegmentsCross(v[i], v[i + 1], v[j], v[(j + 1) % v.size()]));
        }
      }
    }
    const double s0 = kPiTest * p.dNominalDiameter * p.dNominalDiameter / 4;
    // Tolerances scale with the size, as S0 varies by a factor of 10^8 over the sweep.
    EXPECT_NEAR(s.dS0, s0, 1e-12 * s0);
    EXPECT_NEAR(std::sqrt(4 * s.dS0 / kPiTest), p.dNominalDiameter, 1e-12 * p.dNominalDiameter);
    EXPECT_NEAR(s.dClothArea, s.piece.count * area, 1e-9 * s0);
    double full = s.piece.count * area;
    if (p.family == CanopyFamily::Cross && p.crossCut == CrossCut::TwoStrips) {
      // The first edge is the strip's end, so its length is W, the side of the doubled square.
      const double w = v[1].x - v[0].x;
      full -= w * w;
    }
    if (p.dVentDiameter > 0) {
      // The vent's own N-gon, across its corners; on the cone the triangles
      // between its sides and the apex, whose seams run r / cos(mu).
      const double r = p.dVentDiameter / 2;
      const double side = 2 * r * std::sin(kPiTest / p.nGores);
      double slant = r;
      if (p.family == CanopyFamily::Conical) {
        slant = r / std::cos(p.dConeAngleDegrees * kPiTest / 180);
      }
      // Each triangle has the vent's side as base and its height from Pythagoras. A flat vent of
      // 20 cm in 8 gores has sides of 7.654 and heights of 9.239, together 282.84 cm².
      full += p.nGores * side / 2 * std::sqrt(slant * slant - side * side / 4);
    }
    EXPECT_NEAR(full, s0, 1e-9 * s0) << FamilyName(p.family) << " " << p.nGores;
  }
  // Refused rounds are skipped, so without this count the sweep could pass having built next to
  // nothing.
  EXPECT_GT(built, 2500);
}

}  // namespace
