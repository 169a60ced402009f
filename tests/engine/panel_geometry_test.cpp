/*
 * Checks the formulas that turn a profile into a flat panel: its length, the position of each
 * panel point, the panel's area and the arc of its overhang. The functions share one design record
 * and take their inputs from it, so the fixture fills in the fields that a generation would have
 * derived beforehand. CalcOverhangArc must run before CalcOverhangArea, which builds on the radius
 * and angle it stores. Expected values come from exact cases, numerical integration or
 * high-precision results.
 */
#include "engine/panel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/constants.h"

namespace {

class PanelGeometryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Three points make two equal gaps along the panel, each 12.5 * pi long.
    record_.nPoints = 3;
    record_.nPanels = 8;
    record_.dPanelLength = 25 * kPi;
    record_.dPanelWidth = 100 * kPi / 8;
    record_.dOverhang = 10;
  }
  DesignRecord record_;
};

// The quarter ellipse's length by Simpson's rule over its parameter angle,
// for comparison with the closed form the program uses.
double QuarterEllipseLength(double a, double b) {
  // Simpson's rule needs an even number of intervals: the ends weigh 1, odd points 4 and inner
  // even points 2.
  constexpr int kIntervals = 20000;
  const double step = (std::acos(-1.0) / 2) / kIntervals;
  // Length of the derivative of (a cos t, b sin t); integrated from 0 to pi/2 it gives the arc
  // length.
  const auto speed = [a, b](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
  double sum = speed(0) + speed(kIntervals * step);
  for (int i = 1; i < kIntervals; ++i) {
    sum += (i % 2 == 1 ? 4 : 2) * speed(i * step);
  }
  return sum * step / 3;
}

TEST(CalcPanelLength, IsTheQuarterCircleForAHemisphere) {
  EXPECT_EQ(CalcPanelLength(50, 50), 25 * kPi);
  EXPECT_EQ(CalcPanelLength(1, 1), kPi / 2);
}

TEST(CalcPanelLength, IsTheQuarterEllipseToWithinRamanujansError) {
  struct Case {
    double radius;
    double height;
    double relativeError;  // of Ramanujan's first approximation for this shape
  };
  const Case cases[] = {
      {50, 25, 3e-6}, {50, 100, 3e-6}, {50, 200, 1.1e-4}, {50, 10, 2.2e-4}, {80, 30, 3e-5},
  };
  for (const Case& c : cases) {
    const double exact = QuarterEllipseLength(c.radius, c.height);
    const double length = CalcPanelLength(c.radius, c.height);
    // The approximation falls short of the true length for these shapes, so the error is checked
    // to be one-sided as well as small.
    EXPECT_LE(length, exact) << c.radius << " x " << c.height;
    EXPECT_NEAR(length, exact, exact * c.relativeError) << c.radius << " x " << c.height;
    EXPECT_EQ(length, CalcPanelLength(c.height, c.radius)) << "symmetric in its axes";
  }
}

TEST_F(PanelGeometryTest, PanelPointIgnoresTheHeight) {
  double x0 = 0;
  double y0 = 0;
  CalcPanelPoint(record_, 1, 30, 0, x0, y0);
  // A NaN would spread through any arithmetic and then compare unequal even to itself, so it
  // exposes even a use of the height that is multiplied by zero.
  for (const double height : {-1e300, -7.0, 42.0, 1e300, std::nan("")}) {
    double x = 0;
    double y = 0;
    CalcPanelPoint(record_, 1, 30, height, x, y);
    EXPECT_EQ(x, x0) << height;
    EXPECT_EQ(y, y0) << height;
  }
}

TEST_F(PanelGeometryTest, RimApexAndMiddleOfAThreePointPanel) {
  struct Case {
    int16_t n;
    double profileX;
    double halfWidth;
    double distance;
  };
  const Case cases[] = {
      {0, 50, 50 * kPi / 8, 0},
      {1, 30, 30 * kPi / 8, 25 * kPi / 2},
      {2, 0, 0, 25 * kPi},
  };
  // The half width is the profile's circumference at that point shared among the panels, 2 * pi *
  // x / 8 / 2, and the distance is n * length / 2. Starting from -1 shows that zero results are
  // really written.
  for (const Case& c : cases) {
    double x = -1;
    double y = -1;
    CalcPanelPoint(record_, c.n, c.profileX, 0, x, y);
    EXPECT_EQ(x, c.halfWidth) << c.n;
    EXPECT_EQ(y, c.distance) << c.n;
  }
  EXPECT_EQ(50 * kPi / 8, record_.dPanelWidth / 2);
}

TEST_F(PanelGeometryTest, PanelAreaIsTheTrapezoidRuleOverBothHalves) {
  record_.dPanelPointArrayX = {19.6, 12.5, 0};
  record_.dPanelSurfaceArea = 1234;  // from an earlier design
  CalcPanelArea(record_);
  // Each half has the area gap * (19.6 + 2 * 12.5 + 0) / 2, and doubling it cancels the division.
  // With a gap of 39.27 the total is about 1751.4, and the old 1234 must not be added in.
  EXPECT_DOUBLE_EQ(record_.dPanelSurfaceArea, (19.6 + 2 * 12.5 + 0) * (25 * kPi) / 2);
}

TEST_F(PanelGeometryTest, ArcSinMatchesTheLibraryOnItsRange) {
  EXPECT_EQ(ArcSin(0), 0);
  for (const double x : {0.1, 0.5, 0.8090169943749474, 0.999999}) {
    EXPECT_NEAR(ArcSin(x), std::asin(x), 1e-12) << x;
  }
}

TEST_F(PanelGeometryTest, DefaultOverhangArcAndArea) {
  record_.dOverhangAngle = 99;
  CalcOverhangArc(record_);
  EXPECT_NEAR(record_.dOverhangRadius, 24.27657110, 5e-9);
  EXPECT_NEAR(record_.dOverhangAngle, 1.884226313, 5e-10);
  CalcOverhangArea(record_);
  EXPECT_NEAR(record_.dOverhangSurfaceArea, 274.9163648, 5e-8);
}

TEST_F(PanelGeometryTest, ArgumentAtOrAboveOneGivesTheHalfCircle) {
  // Overhangs a hair below half the width, where w / 2R rounds to 1.
  for (const double below : {1.0, 2.0, 4.0}) {
    const double half = record_.dPanelWidth / 2;
    // Near 19.635 doubles lie 3.6e-15 apart, and the factor subtracted is 2.2e-15 times 1, 2 or 4.
    // The overhang lands one double below half the width for the first two and two doubles below
    // for the last.
    record_.dOverhang = half - below * std::nextafter(half, 0.0) * 0x1p-53;
    ASSERT_LT(2 * record_.dOverhang, record_.dPanelWidth);
    CalcOverhangArc(record_);
    EXPECT_EQ(record_.dOverhangRadius, record_.dOverhang) << below;
    EXPECT_EQ(record_.dOverhangAngle, kPi) << below;
    CalcOverhangArea(record_);
    EXPECT_TRUE(std::isfinite(record_.dOverhangSurfaceArea));
    EXPECT_EQ(record_.dOverhangSurfaceArea, record_.dOverhang * record_.dOverhang * kPi / 2);
  }
}

// The widest panel the checks allow (10000 cm, three panels) at both ends of
// its overhangs, against the same formula in 50-digit arithmetic.
TEST_F(PanelGeometryTest, OverhangAreaErrorOfTheWidestPanel) {
  struct Case {
    const char* name;
    double overhang;
    double exact;      // cm^2
    double tolerance;  // the error the checks' bounds leave, rounded up
  };
  const Case cases[] = {
      {"CalcOverhangArea(0.1)", 0.1, 698.131700848660718, 2e-5},
      // The arcsine of an argument near 1 loses digits: 0.30 cm^2 off.
      {"CalcOverhangArea(5235.987703623105)", 5235.987703623105, 43064272.6187716259, 0.31},
  };
  for (const Case& c : cases) {
    // The width is about 10472. An overhang of 0.1 gives a very flat arc with a radius near 1.4e8,
    // while the other overhang is almost a half circle, so the two cases strain the arithmetic in
    // opposite ways.
    record_.dPanelWidth = 10000 * kPi / 3;
    record_.dOverhang = c.overhang;
    CalcOverhangArc(record_);
    CalcOverhangArea(record_);
    EXPECT_NEAR(record_.dOverhangSurfaceArea, c.exact, c.tolerance) << c.name;
  }
}

}  // namespace
