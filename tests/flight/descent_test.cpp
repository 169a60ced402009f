#include "flight/descent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/support/design_inputs.h"

namespace {

constexpr double kG = 9.80665;

TEST(DescentRateTest, TwentyKilogramsUnderA46CmCanopy) {
  // Cd 1.6 on the opening area, rho 1.2: 35.07 m/s.
  DesignRecord record;
  GenerateDesign(record, {.diameter = 46, .height = 23, .overhang = 0});
  FlightInputs in;
  in.payloadMassG = 20000;
  in.includeCanopyMass = false;
  in.cd = 1.6;
  in.cdArea = CdArea::kOpening;
  in.air.densityKgM3 = 1.2;
  const Descent d = CalcDescent(record, in, 0);
  EXPECT_NEAR(d.descentRateMS, 35.07, 35.07 * 0.005);
  EXPECT_NEAR(d.dragAreaM2, 1.6 * 0.25 * 3.14159265358979 * 0.46 * 0.46, 1e-12);
}

TEST(OpeningForceTest, PublishedFigure) {
  // Cd S 8.7024 m^2, rho 0.458 kg/m^3, u 123.2 m/s, Cx 1.088: 32.91 kN.
  EXPECT_NEAR(OpeningForce(1.088, 8.7024, 0.458, 123.2), 32910, 32910 * 0.001);
}

TEST(TimeToGroundTest, MeetsItsLimitsWithoutOverflow) {
  struct Case {
    const char* name;
    double rate;
    double height;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      // Far below the rate's own fall height the drag has no time to act:
      // the free-fall time sqrt(2 h / g).
      {"TimeToGround(1000, 0.01)", 1000, 0.01, std::sqrt(2 * 0.01 / kG), 1e-9},
      // Long after reaching its rate it falls at it: h / v plus the time
      // lost at the start, v ln 2 / g. e^(g h / v^2) is e^(392266) here.
      {"TimeToGround(0.5, 10000)", 0.5, 10000, 10000 / 0.5 + 0.5 * std::log(2.0) / kG, 1e-9},
      {"TimeToGround(3, 1e5)", 3, 1e5, 1e5 / 3 + 3 * std::log(2.0) / kG, 1e-8},
      // arcosh(e^1) = 1.6574544541530771, with g h / v^2 = 1.
      {"TimeToGround(5, 25 / g)", 5, 25 / kG, 5 / kG * 1.6574544541530771, 1e-12},
  };
  for (const Case& c : cases) {
    const double t = TimeToGround(c.rate, c.height);
    EXPECT_TRUE(std::isfinite(t)) << c.name;
    EXPECT_NEAR(t, c.expected, c.tolerance) << c.name;
  }
}

// Where g h / v^2 is tiny the time is the free-fall time and a little more;
// the closed form lost it to rounding and to subnormal numbers there, down
// to below the free-fall time or to 0. The figures: arcosh(e^y) worked to
// 400 digits (mpmath).
TEST(TimeToGroundTest, NeverBelowTheFreeFallTimeAtAnyHeight) {
  const struct {
    double rate;
    double height;
    double expected;
  } cases[] = {
      {1, 1e-300, 4.5160075575178751965e-151},
      {1000, 1e-6, 0.00045160075575252563474},
      // Either side of where the series takes over, y = 1e-5.
      {1, 1.0197e-6, 0.00045602808868281669313},
      {1, 1.0198e-6, 0.00045605044910396637355},
      {0.01, 1e-9, 0.000014281103225921375812},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(TimeToGround(c.rate, c.height), c.expected, 4e-16 * c.expected)
        << c.rate << " m/s from " << c.height << " m";
  }
  for (const double h : {5e-324, 1e-310, 1e-300, 1e-200, 1e-20, 1e-6, 0.01, 30.0, 1e5}) {
    for (const double v : {1e-3, 0.5, 1.0, 3.0, 100.0, 1e6}) {
      const double t = TimeToGround(v, h);
      EXPECT_TRUE(std::isfinite(t) && t > 0) << v << " m/s from " << h << " m";
      EXPECT_GE(t, FreeFallTime(h)) << v << " m/s from " << h << " m";
    }
  }
}

// A design whose profile is too coarse for its outline has a fabric area
// below zero: no rate, no Cd, no NaN is worked out from it.
TEST(DesignAreaRefusalTest, RefusesAreasThatAreNotPositive) {
  DesignRecord coarse;
  GenerateDesign(coarse, {.overhang = 0,
                          .points = 5,
                          .precision = "0",
                          .algorithm = ListIndex(ProfileAlgorithm::kAngleRepetition)});
  ASSERT_LT(ReferenceAreasOf(coarse).fabricM2, 0);
  EXPECT_EQ(DesignAreaRefusal(coarse),
            "The descent cannot be calculated because the panel's outline crosses its centre "
            "line.  Generate the design again with a higher precision factor.");
  DesignRecord fine;
  GenerateDesign(fine, {});
  EXPECT_EQ(DesignAreaRefusal(fine), std::nullopt);
}

TEST(TimeToGroundTest, RateForDescentTimeInvertsIt) {
  for (const double time : {2.6, 8.0, 60.0, 3600.0}) {
    const double rate = RateForDescentTime(time, 30);
    EXPECT_NEAR(TimeToGround(rate, 30), time, 1e-9) << time;
  }
}

// 2 m g / (rho A v^2) by hand: 2 * 0.150 * 9.80665 / (1.225 * 1 * 4^2) on
// the fabric's 1 m^2, twice that on an opening of half the area.
TEST(DescentTest, TheDropTestsCdIsOnTheAreaNamedForTheWholeMass) {
  Descent d;
  d.payloadMassG = 140;
  d.totalMassG = 150;
  d.airDensityKgM3 = 1.225;
  d.areas.fabricM2 = 1;
  d.areas.openingM2 = 0.5;
  EXPECT_NEAR(MeasuredCd(d, CdArea::kFabric, 4), 0.1501018, 5e-8);
  EXPECT_NEAR(MeasuredCd(d, CdArea::kOpening, 4), 0.3002036, 5e-8);
}

TEST(DescentTest, DefaultCanopyCarriesTheFabricAndNamesItsAreas) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in;
  in.payloadMassG = 150;
  in.deploySpeedMS = 20;
  const double fabricMassG = 12.5;
  const Descent d = CalcDescent(record, in, fabricMassG);
  // S0: the "Total Surface Area: 17867.81 sq cm" of the default design's
  // analysis; D0 = sqrt(4 S0 / pi) = 1.508310 m; the drag area 0.75 S0.
  EXPECT_NEAR(d.areas.fabricM2, 1.786781, 5e-7);
  EXPECT_DOUBLE_EQ(d.areas.openingM2, 3.14159265358979 * 0.25);
  EXPECT_NEAR(d.areas.nominalDiameterM, 1.508310, 5e-7);
  EXPECT_EQ(d.totalMassG, 162.5);
  EXPECT_NEAR(d.dragAreaM2, 1.340086, 5e-7);
  // m g = drag at the steady rate.
  const double rho = AirDensity({});
  EXPECT_NEAR(0.5 * rho * d.descentRateMS * d.descentRateMS * d.dragAreaM2, 0.1625 * kG, 1e-12);
  EXPECT_NEAR(d.landingEnergyJ, 0.5 * 0.1625 * d.descentRateMS * d.descentRateMS, 1e-15);
  ASSERT_TRUE(d.openingForceN.has_value());
  EXPECT_NEAR(*d.openingForceN, 1.6 * d.dragAreaM2 * 0.5 * rho * 400, 1e-9);
  EXPECT_EQ(d.suspensionLines, 8);
  EXPECT_DOUBLE_EQ(d.suspensionLineLengthM, d.areas.nominalDiameterM);
  EXPECT_DOUBLE_EQ(d.totalLineLengthM, 8 * d.areas.nominalDiameterM);

  in.includeCanopyMass = false;
  in.deploySpeedMS.reset();
  const Descent bare = CalcDescent(record, in, fabricMassG);
  EXPECT_EQ(bare.canopyMassG, 0);
  EXPECT_EQ(bare.totalMassG, 150);
  EXPECT_FALSE(bare.openingForceN.has_value());
}

TEST(DragCoefficientTest, DropTestGivesBackTheCdOnEitherArea) {
  DesignRecord record;
  GenerateDesign(record);
  for (const CdArea area : {CdArea::kFabric, CdArea::kOpening}) {
    FlightInputs in;
    in.payloadMassG = 150;
    in.cd = 0.8;
    in.cdArea = area;
    in.air.altitudeM = 1500;
    const Descent d = CalcDescent(record, in, 10);
    const double cd = DragCoefficientFromRate(d.totalMassG / 1000, d.airDensityKgM3,
                                              ReferenceArea(d.areas, area), d.descentRateMS);
    EXPECT_NEAR(cd, 0.8, 1e-12) << CdAreaName(area);
  }
}

}  // namespace
