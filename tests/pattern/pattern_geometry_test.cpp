#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/constants.h"
#include "pattern/pattern.h"
#include "tests/pattern/outline_checks.h"
#include "tests/support/design_inputs.h"

namespace {

using outline_checks::Of;
using outline_checks::P;

struct Case {
  const char* name;
  DesignInputs design;
  PatternOptions options;
};

DesignInputs Design(double diameter, double height, double overhang, int16_t panels, int16_t points,
                    const char* precision, int algorithm = kTangentPoints) {
  DesignInputs in;
  in.diameter = diameter;
  in.height = height;
  in.overhang = overhang;
  in.panels = panels;
  in.points = points;
  in.precision = precision;
  in.algorithm = algorithm;
  return in;
}

PatternOptions Options(double seam, double hem, double vent, double ventAllowance) {
  return {seam, hem, vent, ventAllowance};
}

// Designs the checks accept, chosen for what they do to the outline.
const Case kCases[] = {
    {"Default", {}, {}},
    {"NoOverhang", Design(100, 50, 0, 8, 10, "3"), {}},
    {"NegativeOverhang", Design(100, 50, -5, 8, 10, "3"), {}},
    {"AngleRepetition", Design(100, 50, 10, 8, 10, "3", kAngleRepetition), {}},
    // Tangent Points at precision 0 overshoots the rim: the bottom corner lies
    // beyond the arc's end and the lowest side edges stand upright.
    {"BeyondTheRim", Design(100, 50, 10, 8, 10, "0"), {}},
    {"UprightSides", Design(100, 200, 10, 8, 4, "0"), Options(2, 3, 0, 1)},
    // A flat canopy's walk stops short of the rim: the corner lies inside the
    // arc's end.
    {"ShortOfTheRim", Design(100, 1, 10, 8, 10, "3"), {}},
    {"ShortOfTheRimNoOverhang", Design(100, 1, 0, 8, 10, "3"), {}},
    {"Vent", {}, Options(1, 2, 20, 1)},
    {"WideVent", {}, Options(1.5, 2, 90, 3)},
    {"VentNoOverhang", Design(100, 50, 0, 8, 10, "3"), Options(1, 2, 20, 1)},
    {"NearlyHalfCircle", Design(100, 50, 19.6, 8, 10, "3"), Options(1, 3, 0, 1)},
    {"WideAllowances", {}, Options(10, 20, 0, 30)},
    {"CapAboveTheSides", {}, Options(0, 2, 0, 1)},
    {"OnlyTheHem", {}, Options(0, 2, 0, 0)},
    {"OnlyTheSeam", Design(100, 50, 0, 8, 10, "3"), Options(1, 0, 0, 0)},
    {"ManyPanels", Design(10000, 50, 0.3, 32767, 10, "3"), Options(0.5, 1, 0, 1)},
    {"ManyPoints", Design(100, 50, 10, 8, 32767, "1"), {}},
    {"ManyPointsAngleRepetition", Design(100, 50, 10, 8, 200, "5", kAngleRepetition), {}},
    {"Largest", Design(10000, 10000, 0.1, 3, 50, "2"), Options(100, 100, 0, 100)},
    {"LargestDeepOverhang", Design(10000, 10000, 5235, 3, 50, "2"), Options(5, 100, 9000, 20)},
    {"Smallest", Design(0.0001, 0.0001, 0, 3, 3, "3"), Options(0.0001, 0.0001, 0, 0.0001)},
    {"SmallestManyPoints", Design(0.0001, 0.0001, 0, 3, 32767, "0"),
     Options(0.0001, 0.00005, 0.00005, 0.0001)},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PatternGeometryTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    GenerateDesign(record_, GetParam().design);
    ASSERT_EQ(record_.bCancel, false);
    ASSERT_EQ(static_cast<int>(record_.dPanelPointArrayX.size()), record_.nPoints);
    pattern_ = BuildPattern(record_, GetParam().options);
  }
  double Mm(double cm) const { return cm * kMmPerCm; }
  bool HasVent() const { return GetParam().options.dVentDiameter > 0; }

  DesignRecord record_;
  GorePattern pattern_;
};

INSTANTIATE_TEST_SUITE_P(Designs, PatternGeometryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The sew line's top: the vent's edge, or the apex.
double TopOf(const Outline& sew) {
  double top = sew.front().y;
  for (const OutlineVertex& v : sew) {
    top = std::max(top, v.y);
  }
  return top;
}

TEST_P(PatternGeometryTest, SewLineRunsThroughTheRecordsPanelPoints) {
  const Outline& sew = pattern_.sewLine;
  const double top = TopOf(sew);
  // The record's points below the top, right side upwards then left side
  // downwards, must appear in this order and exactly.
  std::vector<P> expected;
  const int n = record_.nPoints;
  std::vector<int> kept;
  for (int i = 0; i < n; ++i) {
    if (Mm(record_.dPanelPointArrayY[i]) <= top) {
      kept.push_back(i);
    }
  }
  for (const int i : kept) {
    expected.push_back({Mm(record_.dPanelPointArrayX[i]), Mm(record_.dPanelPointArrayY[i])});
  }
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const double x = Mm(record_.dPanelPointArrayX[*it]);
    if (x != 0) {
      expected.push_back({-x, Mm(record_.dPanelPointArrayY[*it])});
    }
  }
  // Start the search at the bottom right corner.
  std::size_t at = 0;
  while (at < sew.size() && !(sew[at].x == expected[0].x && sew[at].y == 0)) {
    ++at;
  }
  ASSERT_LT(at, sew.size()) << "no bottom right corner at the record's first point";
  std::size_t found = 0;
  for (std::size_t k = 0; k < sew.size() && found < expected.size(); ++k) {
    const OutlineVertex& v = sew[(at + k) % sew.size()];
    if (v.x == expected[found].x && v.y == expected[found].y) {
      ++found;
    }
  }
  EXPECT_EQ(found, expected.size());
  EXPECT_EQ(pattern_.dHemWidthMm, 2 * Mm(record_.dPanelPointArrayX[0]));
}

TEST_P(PatternGeometryTest, BottomEdgeIsTheOverhangArcOrStraight) {
  const Outline& sew = pattern_.sewLine;
  std::vector<std::size_t> arcs;
  for (std::size_t i = 0; i < sew.size(); ++i) {
    if (sew[i].bulge != 0) {
      arcs.push_back(i);
    }
  }
  const double w = Mm(record_.dPanelWidth);
  const double x0 = Mm(record_.dPanelPointArrayX[0]);
  if (!(record_.dOverhang > 0)) {
    EXPECT_TRUE(arcs.empty());
    // One straight edge on y = 0 between the bottom corners.
    bool bottom = false;
    for (std::size_t i = 0; i < sew.size(); ++i) {
      const OutlineVertex& a = sew[i];
      const OutlineVertex& b = sew[(i + 1) % sew.size()];
      bottom = bottom || (a.x == -x0 && a.y == 0 && b.x == x0 && b.y == 0);
    }
    EXPECT_TRUE(bottom);
    for (const OutlineVertex& v : sew) {
      EXPECT_GE(v.y, 0);
    }
    EXPECT_NEAR(pattern_.dCentreLineLengthMm, TopOf(sew), 1e-9 * TopOf(sew));
    return;
  }
  ASSERT_EQ(arcs.size(), 1U);
  const OutlineVertex& a = sew[arcs[0]];
  const OutlineVertex& b = sew[(arcs[0] + 1) % sew.size()];
  const outline_checks::Circle c = outline_checks::CircleOf(Of(a), Of(b), a.bulge);
  const double radius = Mm(record_.dOverhangRadius);
  const double o = Mm(record_.dOverhang);
  EXPECT_NEAR(c.radius, radius, 1e-9 * radius);
  EXPECT_NEAR(c.centre.x, 0, 1e-9 * radius);
  EXPECT_NEAR(c.centre.y, radius - o, 1e-9 * radius);
  EXPECT_GT(a.bulge, 0);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.x, -b.x);
  if (x0 >= w / 2) {
    // The whole arc, from (-w/2, 0) to (w/2, 0): its bulge is 2o/w.
    EXPECT_EQ(a.x, -w / 2);
    EXPECT_EQ(a.y, 0);
    EXPECT_NEAR(a.bulge, 2 * o / w, 1e-15);
  } else {
    // Cut where the sides continue down to it.
    EXPECT_EQ(b.x, x0);
    EXPECT_LT(b.y, 0);
    EXPECT_NEAR(std::hypot(b.x - c.centre.x, b.y - c.centre.y), radius, 1e-9 * radius);
  }
  EXPECT_NEAR(pattern_.dCentreLineLengthMm, TopOf(sew) + o, 1e-9 * (TopOf(sew) + o));
}

using outline_checks::AllowanceOf;

TEST_P(PatternGeometryTest, CutLineLiesEachEdgesAllowanceFromTheSewLine) {
  const Outline& sew = pattern_.sewLine;
  const Outline& cut = pattern_.cutLine;
  const PatternOptions& opt = GetParam().options;
  const double top = TopOf(sew);
  const double largest =
      std::max({opt.dSeamAllowance, opt.dHemAllowance, opt.dVentAllowance}) * kMmPerCm;
  const double tolerance = 0.01;
  // Corner zones: around sew vertices between edges of different classes,
  // the apex, and turns sharp enough that a mitre stands off more than the
  // tolerance.
  std::vector<P> corners;
  const std::size_t n = sew.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t before = (i + n - 1) % n;
    const double a1 = AllowanceOf(sew, before, opt, top, HasVent());
    const double a2 = AllowanceOf(sew, i, opt, top, HasVent());
    const P p = Of(sew[i]);
    const P q = Of(sew[before]);
    const P r = Of(sew[(i + 1) % n]);
    const double turn =
        std::fabs(std::atan2((p.x - q.x) * (r.y - p.y) - (p.y - q.y) * (r.x - p.x),
                             (p.x - q.x) * (r.x - p.x) + (p.y - q.y) * (r.y - p.y)));
    const bool sharp = a2 * (1 / std::cos(turn / 2) - 1) > tolerance / 2;
    if (a1 != a2 || sew[before].bulge != 0 || sew[i].bulge != 0 || p.x == 0 || sharp) {
      corners.push_back(p);
    }
  }
  const double zone = 3 * largest;
  const auto inZone = [&](P p) {
    for (const P& c : corners) {
      if (outline_checks::Dist(p, c) < zone) {
        return true;
      }
    }
    return false;
  };
  // The cut vertices and the middle of every cut edge.
  std::vector<P> probes;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const OutlineVertex& a = cut[i];
    const OutlineVertex& b = cut[(i + 1) % cut.size()];
    probes.push_back(Of(a));
    if (a.bulge == 0) {
      probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    } else {
      const outline_checks::Circle c = outline_checks::CircleOf(Of(a), Of(b), a.bulge);
      const double mid = c.start + c.sweep / 2;
      probes.push_back(
          {c.centre.x + c.radius * std::cos(mid), c.centre.y + c.radius * std::sin(mid)});
    }
  }
  // Many points: every probe costs a pass over the sew line; a sample will do.
  const std::size_t stride = std::max<std::size_t>(1, probes.size() / 500);
  int checked = 0;
  for (std::size_t k = 0; k < probes.size(); k += stride) {
    const P p = probes[k];
    if (inZone(p)) {
      continue;
    }
    double nearest = 1e300;
    double allowance = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = outline_checks::EdgeDistance(sew, i, p);
      if (d < nearest) {
        nearest = d;
        allowance = AllowanceOf(sew, i, opt, top, HasVent());
      }
    }
    EXPECT_NEAR(nearest, allowance, tolerance) << "at " << p.x << ", " << p.y;
    ++checked;
  }
  // Where the corner zones leave room, the check must have looked.
  if (largest > 0 && Mm(record_.dPanelLength) > 20 * zone && pattern_.bounds.maxX > 4 * zone) {
    EXPECT_GT(checked, 2);
  }
}

TEST_P(PatternGeometryTest, CutPolygonIsSimpleAndHoldsTheSewPolygon) {
  const PatternOptions& opt = GetParam().options;
  const double chord = std::min(0.01, opt.dHemAllowance * kMmPerCm / 4 + 1e-9);
  const std::vector<P> cut = outline_checks::Points(SampleOutline(pattern_.cutLine, chord));
  const std::vector<P> sew = outline_checks::Points(SampleOutline(pattern_.sewLine, chord));
  EXPECT_TRUE(outline_checks::IsSimple(sew));
  EXPECT_TRUE(outline_checks::IsSimple(cut));
  if (opt.dSeamAllowance > 0 && opt.dHemAllowance > 0 && opt.dVentAllowance > 0) {
    EXPECT_TRUE(outline_checks::Contains(cut, sew));
  }
  // The bounding box holds every sampled point of the cut line and is reached.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const P& p : outline_checks::Points(SampleOutline(pattern_.cutLine, 1e-6))) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double scale = std::max(maxX - minX, maxY - minY);
  EXPECT_NEAR(pattern_.bounds.minX, minX, 1e-5 * scale + 1e-6);
  EXPECT_NEAR(pattern_.bounds.maxX, maxX, 1e-5 * scale + 1e-6);
  EXPECT_NEAR(pattern_.bounds.minY, minY, 1e-5 * scale + 1e-6);
  EXPECT_NEAR(pattern_.bounds.maxY, maxY, 1e-5 * scale + 1e-6);
}

TEST_P(PatternGeometryTest, WithoutAllowancesTheCutLineIsTheSewLine) {
  PatternOptions none = GetParam().options;
  none.dSeamAllowance = 0;
  none.dHemAllowance = 0;
  none.dVentAllowance = 0;
  const GorePattern bare = BuildPattern(record_, none);
  ASSERT_EQ(bare.cutLine.size(), bare.sewLine.size());
  for (std::size_t i = 0; i < bare.cutLine.size(); ++i) {
    EXPECT_EQ(bare.cutLine[i].x, bare.sewLine[i].x) << i;
    EXPECT_EQ(bare.cutLine[i].y, bare.sewLine[i].y) << i;
    EXPECT_EQ(bare.cutLine[i].bulge, bare.sewLine[i].bulge) << i;
  }
  // The allowances move nothing of the sew line.
  ASSERT_EQ(bare.sewLine.size(), pattern_.sewLine.size());
  for (std::size_t i = 0; i < bare.sewLine.size(); ++i) {
    EXPECT_EQ(bare.sewLine[i].x, pattern_.sewLine[i].x);
    EXPECT_EQ(bare.sewLine[i].y, pattern_.sewLine[i].y);
  }
}

TEST_P(PatternGeometryTest, VentEdgesMakeTheVentsCircumference) {
  const double vent = GetParam().options.dVentDiameter;
  const Outline& sew = pattern_.sewLine;
  const double top = TopOf(sew);
  std::vector<double> topXs;
  for (const OutlineVertex& v : sew) {
    if (v.y == top) {
      topXs.push_back(v.x);
    }
  }
  if (!HasVent()) {
    ASSERT_EQ(topXs.size(), 1U);
    EXPECT_EQ(topXs[0], 0);
    EXPECT_EQ(top, Mm(record_.dPanelLength));
    EXPECT_EQ(pattern_.dVentWidthMm, 0);
    return;
  }
  ASSERT_EQ(topXs.size(), 2U);
  const double edge = std::fabs(topXs[0] - topXs[1]);
  const double circumference = kPi * Mm(vent);
  EXPECT_NEAR(record_.nPanels * edge, circumference, 1e-9 * circumference);
  EXPECT_NEAR(pattern_.dVentWidthMm, edge, 1e-12 * edge);
  // The top edge lies where the sides, straight between computed points,
  // are that wide.
  const double half = edge / 2;
  for (int i = 0; i + 1 < record_.nPoints; ++i) {
    const double xa = Mm(record_.dPanelPointArrayX[i]);
    const double xb = Mm(record_.dPanelPointArrayX[i + 1]);
    if (xa >= half && xb < half) {
      const double ya = Mm(record_.dPanelPointArrayY[i]);
      const double yb = Mm(record_.dPanelPointArrayY[i + 1]);
      EXPECT_NEAR(top, ya + (yb - ya) * (xa - half) / (xa - xb), 1e-9 * top);
    }
  }
}

TEST_P(PatternGeometryTest, NotchesSnipFromTheCutLineTowardsComputedPoints) {
  const double seam = Mm(GetParam().options.dSeamAllowance);
  ASSERT_EQ(pattern_.notches.size() % 2, 0U);
  EXPECT_LE(pattern_.notches.size(), 40U);
  const double top = TopOf(pattern_.sewLine);
  int interior = 0;
  for (int i = 1; i + 1 < record_.nPoints; ++i) {
    interior += Mm(record_.dPanelPointArrayY[i]) < top ? 1 : 0;
  }
  EXPECT_EQ(pattern_.notches.size(), 2U * static_cast<std::size_t>(std::min(20, interior)));
  for (std::size_t k = 0; k < pattern_.notches.size(); k += 2) {
    const PatternLine& right = pattern_.notches[k];
    const PatternLine& left = pattern_.notches[k + 1];
    EXPECT_EQ(left.from.x, -right.from.x);
    EXPECT_EQ(left.from.y, right.from.y);
    EXPECT_EQ(left.to.x, -right.to.x);
    // Its line runs through a computed point, at the seam allowance's
    // mitre from its start on the cut line.
    const P from = Of(right.from);
    const P to = Of(right.to);
    const double depth = outline_checks::Dist(from, to);
    bool towardsPoint = false;
    for (int i = 1; i + 1 < record_.nPoints; ++i) {
      const P point{Mm(record_.dPanelPointArrayX[i]), Mm(record_.dPanelPointArrayY[i])};
      const double cross =
          (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
      const double along =
          (to.x - from.x) * (point.x - from.x) + (to.y - from.y) * (point.y - from.y);
      const double reach = outline_checks::Dist(from, point);
      // Without an allowance the snip starts at the point itself.
      towardsPoint =
          towardsPoint || (seam == 0 && reach == 0) ||
          (std::fabs(cross) <= 1e-9 * depth * (1 + reach) && along > 0 && reach >= seam - 1e-9);
    }
    EXPECT_TRUE(towardsPoint);
    if (seam > 0 && seam < 100) {
      double nearest = 1e300;
      for (std::size_t i = 0; i < pattern_.cutLine.size(); ++i) {
        nearest = std::min(nearest, outline_checks::EdgeDistance(pattern_.cutLine, i, from));
      }
      EXPECT_LT(nearest, 1e-6 * (1 + seam));
    }
    // 4 mm deep, never past half the allowance: a snip stops short of the
    // seam. Without an allowance, 4 mm into the panel.
    EXPECT_NEAR(depth, seam > 0 ? std::min(4.0, seam / 2) : std::min(4.0, right.from.x / 2),
                1e-9 * (1 + seam));
  }
}

TEST_P(PatternGeometryTest, GrainLineAndLabelsLieOnThePanel) {
  const Outline& sew = pattern_.sewLine;
  const std::vector<P> polygon = outline_checks::Points(SampleOutline(sew));
  // The grain line runs parallel to the centre line, inside the panel, with
  // an arrowhead at each end.
  const PatternLine& grain = pattern_.grainLine;
  EXPECT_EQ(grain.from.x, grain.to.x);
  EXPECT_GE(grain.from.x, 0);
  EXPECT_GT(grain.to.y, grain.from.y);
  EXPECT_TRUE(outline_checks::Inside(polygon, Of(grain.from)));
  EXPECT_TRUE(outline_checks::Inside(polygon, Of(grain.to)));
  ASSERT_EQ(pattern_.grainHead.size(), 4U);
  int atTop = 0;
  for (const PatternLine& stroke : pattern_.grainHead) {
    atTop += stroke.from == grain.to ? 1 : 0;
    EXPECT_TRUE(stroke.from == grain.to || stroke.from == grain.from);
    EXPECT_NEAR(outline_checks::Dist(Of(stroke.from), Of(stroke.to)), kGrainHeadMm, 1e-9);
  }
  EXPECT_EQ(atTop, 2);
  // The centre line's dimension line is as long as the length it states,
  // from the bottom edge (the arc's lowest point) to the top edge.
  ASSERT_EQ(pattern_.centreDimension.size(), 3U);
  const PatternLine& dimension = pattern_.centreDimension[0];
  EXPECT_EQ(dimension.from.x, 0);
  EXPECT_EQ(dimension.to.x, 0);
  EXPECT_NEAR(dimension.to.y - dimension.from.y, pattern_.dCentreLineLengthMm,
              1e-12 * pattern_.dCentreLineLengthMm);
  EXPECT_EQ(dimension.to.y, TopOf(sew));
  // The hem's length along the arc, worked out from the arc's circle.
  double hem = pattern_.dHemWidthMm;
  outline_checks::Circle circle;
  for (std::size_t i = 0; i < sew.size(); ++i) {
    if (sew[i].bulge != 0) {
      circle = outline_checks::CircleOf(Of(sew[i]), Of(sew[(i + 1) % sew.size()]), sew[i].bulge);
      hem = circle.radius * std::fabs(circle.sweep);
    }
  }
  EXPECT_NEAR(pattern_.dHemLengthMm, hem, 1e-9 * hem);
  // One label per length, stating the pattern's own numbers beside what
  // they measure, and "Grain" beside the grain line.
  const bool arc = hem != pattern_.dHemWidthMm;
  int kinds[5] = {0, 0, 0, 0, 0};
  for (const PatternLabel& label : pattern_.labels) {
    ++kinds[static_cast<int>(label.kind)];
    switch (label.kind) {
      case LabelKind::CentreLineLength:
        EXPECT_EQ(label.lengthMm, pattern_.dCentreLineLengthMm);
        EXPECT_EQ(label.angleDegrees, 90);
        EXPECT_LE(std::fabs(label.at.x), 2 * kLabelTextHeightMm);
        break;
      case LabelKind::HemWidth:
        EXPECT_EQ(label.lengthMm, pattern_.dHemWidthMm);
        EXPECT_EQ(label.angleDegrees, 0);
        // On the chord between the bottom corners, or just above the arc
        // where it is shallow, off the centre line.
        EXPECT_GE(label.at.y, 0);
        EXPECT_GT(label.at.x, 0);
        break;
      case LabelKind::HemLength: {
        EXPECT_EQ(label.lengthMm, pattern_.dHemLengthMm);
        // Along the arc, just inside it, turned as its tangent there, off the
        // centre line.
        const double inside = circle.radius - outline_checks::Dist(Of(label.at), circle.centre);
        EXPECT_GT(inside, 0);
        EXPECT_LE(inside, kLabelTextHeightMm);
        const double tangent =
            std::atan2(label.at.x - circle.centre.x, circle.centre.y - label.at.y) * 180 / kPi;
        EXPECT_NEAR(label.angleDegrees, tangent, 1e-6);
        EXPECT_GT(label.at.x, 0);
        break;
      }
      case LabelKind::VentWidth:
        EXPECT_EQ(label.lengthMm, pattern_.dVentWidthMm);
        EXPECT_EQ(label.wholeMm, GetParam().options.dVentDiameter * 10);
        // Along the centre line on its right, its glyphs clear of the line
        // and of the dimension line's ticks, its far end below the top.
        EXPECT_EQ(label.angleDegrees, 90);
        EXPECT_GE(label.at.x - kLabelTextHeightMm, 2.5);
        EXPECT_LE(label.at.y + kVentLabelRunMm / 2, TopOf(pattern_.sewLine));
        break;
      case LabelKind::Grain:
        EXPECT_EQ(label.angleDegrees, 90);
        EXPECT_LE(std::fabs(label.at.x - grain.from.x), 2 * kLabelTextHeightMm);
        break;
    }
    // Where the panel is large enough for text, the label sits on it.
    if (pattern_.dHemWidthMm > 200 && pattern_.dCentreLineLengthMm > 200 &&
        (label.kind != LabelKind::VentWidth || pattern_.dVentWidthMm > 60)) {
      EXPECT_TRUE(outline_checks::Inside(polygon, Of(label.at))) << static_cast<int>(label.kind);
    }
  }
  EXPECT_EQ(kinds[static_cast<int>(LabelKind::CentreLineLength)], 1);
  EXPECT_EQ(kinds[static_cast<int>(LabelKind::HemWidth)], 1);
  EXPECT_EQ(kinds[static_cast<int>(LabelKind::VentWidth)], HasVent() ? 1 : 0);
  EXPECT_EQ(kinds[static_cast<int>(LabelKind::HemLength)], arc ? 1 : 0);
  EXPECT_EQ(kinds[static_cast<int>(LabelKind::Grain)], 1);
  EXPECT_EQ(pattern_.nPanels, record_.nPanels);
}

// A mitred corner is the intersection of its two offset edges, worked out
// here from the edges' ends alone.
P OffsetLineMeeting(P a1, P b1, double off1, P a2, P b2, double off2) {
  const auto shifted = [](P a, P b, double off, P& p, P& d) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    d = {(b.x - a.x) / len, (b.y - a.y) / len};
    p = {a.x + off * d.y, a.y - off * d.x};
  };
  P p1, d1, p2, d2;
  shifted(a1, b1, off1, p1, d1);
  shifted(a2, b2, off2, p2, d2);
  const double denom = d1.x * d2.y - d1.y * d2.x;
  const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / denom;
  return {p1.x + t * d1.x, p1.y + t * d1.y};
}

bool HasVertexNear(const Outline& outline, P p, double tolerance) {
  for (const OutlineVertex& v : outline) {
    if (outline_checks::Dist(Of(v), p) <= tolerance) {
      return true;
    }
  }
  return false;
}

TEST(PatternMitreTest, CornersAreTheOffsetEdgesIntersections) {
  const Case cases[] = {
      {"NoOverhang", Design(100, 50, 0, 8, 10, "3"), Options(1, 2, 0, 1.5)},
      {"Vent", Design(100, 50, 0, 8, 10, "3"), Options(1.2, 2, 30, 0.7)},
      {"BeyondTheRim", Design(100, 50, 10, 8, 10, "0"), Options(1, 2, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesignRecord record;
    GenerateDesign(record, c.design);
    const GorePattern g = BuildPattern(record, c.options);
    const double seam = c.options.dSeamAllowance * kMmPerCm;
    const double hem = c.options.dHemAllowance * kMmPerCm;
    const double ventAllowance = c.options.dVentAllowance * kMmPerCm;
    const auto point = [&](int i) {
      return P{record.dPanelPointArrayX[i] * kMmPerCm, record.dPanelPointArrayY[i] * kMmPerCm};
    };
    // Bottom right corner: the lowest side edge against the bottom edge
    // (or the straight piece on y = 0 beyond the arc).
    const P x0 = point(0);
    const P bottom = OffsetLineMeeting({-x0.x, 0}, x0, hem, x0, point(1), seam);
    EXPECT_TRUE(HasVertexNear(g.cutLine, bottom, 0.01)) << bottom.x << ", " << bottom.y;
    EXPECT_TRUE(HasVertexNear(g.cutLine, {-bottom.x, bottom.y}, 0.01));
    // Between two side edges of the same allowance.
    const P side = OffsetLineMeeting(point(2), point(3), seam, point(3), point(4), seam);
    EXPECT_TRUE(HasVertexNear(g.cutLine, side, 0.01)) << side.x << ", " << side.y;
    double top = 0;
    for (const OutlineVertex& v : g.sewLine) {
      top = std::max(top, v.y);
    }
    // The top: the vent edge, or the cap at the vent allowance above the apex.
    for (int i = 0; i + 1 < record.nPoints; ++i) {
      const P a = point(i);
      const P b = point(i + 1);
      if (b.y < top && i + 2 < record.nPoints) {
        continue;
      }
      const P corner = OffsetLineMeeting(a, b, seam, {1, top}, {0, top}, ventAllowance);
      EXPECT_TRUE(HasVertexNear(g.cutLine, corner, 0.01)) << corner.x << ", " << corner.y;
      EXPECT_NEAR(corner.y, top + ventAllowance, 1e-9);
      break;
    }
  }
}

// Where the offset of the side through p0 and p1, seam outward, meets the
// circle about `centre` of radius `radius`: the meeting below p0.
P SideMeetsCircle(P p0, P p1, double seam, P centre, double radius) {
  const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
  const P d{(p1.x - p0.x) / len, (p1.y - p0.y) / len};
  const P base{p0.x + seam * d.y, p0.y - seam * d.x};
  // |base + t d - centre| = radius, the smaller t (below p0).
  const P g{base.x - centre.x, base.y - centre.y};
  const double gd = g.x * d.x + g.y * d.y;
  const double t = -gd - std::sqrt(gd * gd - (g.x * g.x + g.y * g.y - radius * radius));
  return {base.x + t * d.x, base.y + t * d.y};
}

TEST(PatternMitreTest, BottomCornerIsWhereTheSidesOffsetMeetsTheOffsetArc) {
  // Profiles that end on the rim, a hair beyond it, or short of it, with and
  // without a vent and from both algorithms: one corner for all of them,
  // with no straight step between the arc and the side.
  const Case cases[] = {
      {"Default", {}, {}},
      {"Wide", Design(300, 120, 8, 16, 30, "3"), {}},
      {"Small", Design(30, 10, 3, 8, 10, "3"), {}},
      {"Vent", {}, Options(1, 2, 20, 1)},
      {"AngleRepetition", Design(100, 50, 10, 8, 10, "3", kAngleRepetition), {}},
      {"ShortOfTheRim", Design(100, 1, 10, 8, 10, "3"), {}},
      {"EqualAllowances", {}, Options(1.5, 1.5, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesignRecord record;
    GenerateDesign(record, c.design);
    const GorePattern g = BuildPattern(record, c.options);
    const double seam = c.options.dSeamAllowance * kMmPerCm;
    const double hem = c.options.dHemAllowance * kMmPerCm;
    const double radius = record.dOverhangRadius * kMmPerCm;
    const P centre{0, radius - record.dOverhang * kMmPerCm};
    // The side leaves the arc's right end, past a piece on y = 0 that only
    // rounding leaves; where the profile stops short of the rim it continues
    // straight down to the arc.
    const Outline& sew = g.sewLine;
    std::size_t end = 0;
    while (end < sew.size() && sew[end].bulge == 0) {
      ++end;
    }
    ASSERT_LT(end, sew.size());
    end = (end + 1) % sew.size();
    if (outline_checks::Dist(Of(sew[end]), Of(sew[(end + 1) % sew.size()])) < 1e-3) {
      end = (end + 1) % sew.size();
    }
    const P p0 = Of(sew[end]);
    const P p1 = Of(sew[(end + 1) % sew.size()]);
    const P corner = SideMeetsCircle(p0, p1, seam, centre, radius + hem);
    EXPECT_TRUE(HasVertexNear(g.cutLine, corner, 1e-6)) << corner.x << ", " << corner.y;
    EXPECT_TRUE(HasVertexNear(g.cutLine, {-corner.x, corner.y}, 1e-6));
    // Nothing else of the cut line lies as low as the corner beside it.
    int low = 0;
    for (const OutlineVertex& v : g.cutLine) {
      low += v.y <= corner.y + 1e-6 && std::fabs(v.x) > 0.5 * corner.x ? 1 : 0;
    }
    EXPECT_EQ(low, 2);
    const double offMitre =
        outline_checks::BottomCornerOffMitre(g.cutLine, g.sewLine, c.options, 1e-3);
    EXPECT_GE(offMitre, 0);
    EXPECT_LT(offMitre, 1e-6);
    // Every vertex keeps the allowance of the sew edge nearest it; with a hem
    // twice the seam the corner stands no further out than the hem.
    EXPECT_LT(outline_checks::WorstVertexShortfall(g.cutLine, g.sewLine, c.options), 1e-6);
    if (hem >= 2 * seam) {
      for (const OutlineVertex& v : g.cutLine) {
        double nearest = 1e300;
        for (std::size_t i = 0; i < g.sewLine.size(); ++i) {
          nearest = std::min(nearest, outline_checks::EdgeDistance(g.sewLine, i, Of(v)));
        }
        if (v.y < 0) {
          EXPECT_LE(nearest, hem + 1e-3) << v.x << ", " << v.y;
        }
      }
    }
  }
}

TEST(PatternMitreTest, AStraightPieceOfTheHemThatMattersKeepsItsAllowance) {
  // Tangent Points at precision 0 overshoots the rim by 2.7 mm: the piece on
  // y = 0 beyond the arc is part of the hem and keeps the hem allowance
  // under it. Without a hem allowance the side's seam allowance is cut
  // square at the hem line instead of rising along the arc's circle.
  DesignRecord record;
  GenerateDesign(record, Design(100, 50, 10, 8, 10, "0"));
  const double radius = record.dOverhangRadius * kMmPerCm;
  const double centre = radius - record.dOverhang * kMmPerCm;
  const P p0{record.dPanelPointArrayX[0] * kMmPerCm, 0};
  const P p1{record.dPanelPointArrayX[1] * kMmPerCm, record.dPanelPointArrayY[1] * kMmPerCm};
  ASSERT_GT(p0.x - record.dPanelWidth * kMmPerCm / 2, 1);
  for (const double hem : {2.0, 0.0}) {
    SCOPED_TRACE(hem);
    const PatternOptions options = Options(1, hem, 0, 1);
    const GorePattern g = BuildPattern(record, options);
    const double h = hem * kMmPerCm;
    const double x = std::sqrt((radius + h) * (radius + h) - (centre + h) * (centre + h));
    EXPECT_TRUE(HasVertexNear(g.cutLine, {x, -h}, 1e-6)) << x;
    const P side = OffsetLineMeeting({-p0.x, 0}, p0, h, p0, p1, 10);
    EXPECT_TRUE(HasVertexNear(g.cutLine, side, 1e-6)) << side.x << ", " << side.y;
    EXPECT_NEAR(side.y, -h, 1e-9);
    EXPECT_LT(outline_checks::WorstVertexShortfall(g.cutLine, g.sewLine, options), 1e-9);
  }
}

TEST(PatternMitreTest, OffsetArcIsConcentricWithTheHem) {
  DesignRecord record;
  GenerateDesign(record);
  const GorePattern g = BuildPattern(record, {});
  const double hem = 20;
  const double radius = record.dOverhangRadius * kMmPerCm;
  const double o = record.dOverhang * kMmPerCm;
  const double centre = radius - o;
  ASSERT_FALSE(g.cutLine.empty());
  int arcs = 0;
  for (std::size_t i = 0; i < g.cutLine.size(); ++i) {
    if (g.cutLine[i].bulge != 0) {
      ++arcs;
      const outline_checks::Circle c = outline_checks::CircleOf(
          Of(g.cutLine[i]), Of(g.cutLine[(i + 1) % g.cutLine.size()]), g.cutLine[i].bulge);
      EXPECT_NEAR(c.radius, radius + hem, 1e-9 * radius);
      EXPECT_NEAR(c.centre.x, 0, 1e-9 * radius);
      EXPECT_NEAR(c.centre.y, centre, 1e-9 * radius);
    }
  }
  EXPECT_EQ(arcs, 1);
  EXPECT_NEAR(g.bounds.minY, -o - hem, 1e-9);
}

TEST(PatternLabelsTest, TheDefaultDesignsHemAndCentreLine) {
  // The figures a tape measure gives on the default design's sew line: the
  // hem along the arc 45.74 cm, its chord 39.27 cm, the centre line from the
  // arc's lowest point to the apex 88.54 cm.
  DesignRecord record;
  GenerateDesign(record);
  const GorePattern g = BuildPattern(record, {});
  EXPECT_NEAR(g.dHemLengthMm, 457.4, 0.05);
  EXPECT_NEAR(g.dHemWidthMm, 392.7, 0.05);
  EXPECT_NEAR(g.dCentreLineLengthMm, 885.4, 0.05);
  ASSERT_FALSE(g.centreDimension.empty());
  EXPECT_NEAR(g.centreDimension[0].to.y - g.centreDimension[0].from.y, 885.4, 0.05);
}

TEST(PatternMitreTest, ApexIsCappedOnlyWhereTheSideAllowancesMeetHigher) {
  // The sides' offsets meet on the centre line seam / |dx| above the apex,
  // dx the x part of the last side edge's direction; the cap at the vent
  // allowance cuts that off where it lies higher.
  DesignRecord record;
  GenerateDesign(record);
  const int n = record.nPoints;
  const double dx = record.dPanelPointArrayX[n - 2] - record.dPanelPointArrayX[n - 1];
  const double dy = record.dPanelPointArrayY[n - 1] - record.dPanelPointArrayY[n - 2];
  const double perMm = std::hypot(dx, dy) / dx;
  const struct {
    double seam;
    double height;
    bool capped;
  } cases[] = {{1, 10, true}, {0.3, 3 * perMm, false}, {0, 0, false}};
  ASSERT_NEAR(3 * perMm, 8.2, 0.05);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seam);
    const GorePattern g = BuildPattern(record, Options(c.seam, 2, 0, 1));
    EXPECT_NEAR(g.dApexCutMm, c.height, 1e-9);
    EXPECT_EQ(g.apexCapped, c.capped);
  }
  // A vent has no apex.
  const GorePattern vent = BuildPattern(record, Options(1, 2, 20, 1));
  EXPECT_EQ(vent.dApexCutMm, 0);
  EXPECT_FALSE(vent.apexCapped);
}

TEST(PatternSampleTest, ChordsStayWithinTheirErrorOfTheArc) {
  DesignRecord record;
  GenerateDesign(record);
  const GorePattern g = BuildPattern(record, {});
  for (const double error : {0.01, 0.1, 1e-4}) {
    SCOPED_TRACE(error);
    const std::vector<PatternPoint> points = SampleOutline(g.sewLine, error);
    const double radius = record.dOverhangRadius * kMmPerCm;
    const P centre{0, radius - record.dOverhang * kMmPerCm};
    int onArc = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const P a = Of(points[i]);
      const P b = Of(points[i + 1]);
      if (a.y > 0 || b.y > 0 || a.y == b.y) {
        continue;
      }
      ++onArc;
      EXPECT_NEAR(outline_checks::Dist(a, centre), radius, 1e-9);
      const P mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      EXPECT_LE(radius - outline_checks::Dist(mid, centre), error);
    }
    const double angle = record.dOverhangAngle;
    const int least = static_cast<int>(angle / (2 * std::acos(1 - error / radius)));
    EXPECT_GE(onArc, least);
    EXPECT_LE(onArc, least + 2);
  }
  // Straight edges keep only their ends.
  const GorePattern flat = BuildPattern(record, Options(0, 0, 0, 0));
  DesignRecord none;
  GenerateDesign(none, Design(100, 50, 0, 8, 10, "3"));
  const GorePattern straight = BuildPattern(none, {});
  EXPECT_EQ(SampleOutline(straight.cutLine).size(), straight.cutLine.size());
  EXPECT_GT(SampleOutline(flat.cutLine).size(), flat.cutLine.size());
}

TEST(PatternSampleTest, ASpacingThinsThePolygonForASmallDrawing) {
  // A square of side 100 mm with a vertex every 1 mm along its bottom edge:
  // at 10 mm spacing every tenth of them and the three other corners stay.
  Outline square;
  for (int x = 0; x < 100; ++x) {
    square.push_back({{static_cast<double>(x), 0}, 0});
  }
  for (const PatternPoint p :
       {PatternPoint{100, 0}, PatternPoint{100, 100}, PatternPoint{0, 100}}) {
    square.push_back({p, 0});
  }
  const std::vector<PatternPoint> thin = SampleOutline(square, 0.01, 10);
  ASSERT_EQ(thin.size(), 10U + 3);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(thin[i].x, 10.0 * static_cast<double>(i));
  }
  EXPECT_EQ(thin.back().y, 100);
  for (std::size_t i = 0; i + 1 < thin.size(); ++i) {
    EXPECT_GE(Length(thin[i + 1] - thin[i]), 10);
  }
  EXPECT_EQ(SampleOutline(square).size(), square.size()) << "no spacing: every vertex";
}

// Hand-made records show faults that real runs hide.
void FillRecord(DesignRecord& record, std::vector<double> xs, std::vector<double> ys,
                double overhang = 0) {
  record.nPoints = static_cast<int16_t>(xs.size());
  record.nPanels = 8;
  record.dDiameter = 100;
  record.dPanelWidth = 100 * kPi / 8;
  record.dPanelLength = ys.back();
  record.dOverhang = overhang;
  if (overhang > 0) {
    const double w = record.dPanelWidth;
    record.dOverhangRadius = ((w * w) / (overhang * 4) + overhang) / 2;
  }
  record.dPanelPointArrayX = std::move(xs);
  record.dPanelPointArrayY = std::move(ys);
}

TEST(PatternHandMadeTest, InwardCornersAndTinyEdgesKeepTheCutLineSimple) {
  struct HandCase {
    const char* name;
    std::vector<double> xs, ys;
    double overhang;
    PatternOptions options;
  };
  const HandCase cases[] = {
      // A side that steps inward and out again: an inward corner whose
      // short edges the offset overtakes.
      {"InwardStep",
       {19.6, 19.0, 18.99, 19.0, 10, 0},
       {0, 10, 10.05, 10.1, 40, 60},
       0,
       Options(3, 2, 0, 1)},
      // Three points in a line, and edges a millionth of a millimetre long.
      {"Collinear", {19.6, 19.6, 19.6, 0}, {0, 20, 40, 60}, 5, Options(1, 2, 0, 1)},
      {"TinyEdges",
       {19.6, 19.6, 19.59999999, 19.5999999, 0},
       {0, 30, 30.0000001, 30.0000002, 60},
       5,
       Options(1, 2, 0, 1)},
      // The widest point above the bottom, and a vent cut inside it.
      {"Bulging", {19.0, 19.6, 15, 0}, {0, 20, 40, 60}, 0, Options(2, 2, 12, 4)},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.name);
    DesignRecord record;
    FillRecord(record, c.xs, c.ys, c.overhang);
    const GorePattern g = BuildPattern(record, c.options);
    const std::vector<P> cut = outline_checks::Points(SampleOutline(g.cutLine));
    const std::vector<P> sew = outline_checks::Points(SampleOutline(g.sewLine));
    EXPECT_TRUE(outline_checks::IsSimple(sew));
    EXPECT_TRUE(outline_checks::IsSimple(cut));
    EXPECT_TRUE(outline_checks::Contains(cut, sew));
  }
}

TEST(PatternHandMadeTest, RecordsTheChecksRefuseStillGiveFiniteNumbers) {
  // BuildPattern's callers check the design first; what it returns for one
  // that fails must still be safe to draw and tile.
  DesignRecord crossing;
  GenerateDesign(crossing, Design(100, 50, 10, 8, 10, "0", kAngleRepetition));
  DesignRecord never;
  for (const DesignRecord* record : {&crossing, &never}) {
    const GorePattern g = BuildPattern(*record, Options(1, 2, 30, 1));
    for (const OutlineVertex& v : g.cutLine) {
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.bulge));
    }
    const std::optional<PatternTiling> t = TilePattern(g, PaperKind::A4, [](const std::string&) {});
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->tiles.empty());
  }
  EXPECT_TRUE(BuildPattern(never, {}).cutLine.empty());
}

}  // namespace
