#include "flight/sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flight/descent.h"
#include "tests/support/design_inputs.h"

namespace {

// The hobby sizing figures (payload alone, Cd on the opening area): the
// diameter of a canopy that lands the payload at 3 m/s in air of 1.22 kg/m^3.
TEST(SizeCanopyTest, PublishedSizingFigures) {
  struct Case {
    const char* name;
    double payloadG;
    double cd;
    double diameterCm;
  };
  const Case cases[] = {
      {"62.3 g, Cd 0.75", 62.3, 0.75, 43.5},
      {"27 g, Cd 1.5", 27, 1.5, 20.2},
  };
  DesignRecord design;
  GenerateDesign(design);
  for (const Case& c : cases) {
    FlightInputs in;
    in.payloadMassG = c.payloadG;
    in.includeCanopyMass = false;
    in.cd = c.cd;
    in.cdArea = CdArea::kOpening;
    in.air.densityKgM3 = 1.22;
    DesignRecord sized;
    std::string message;
    const std::optional<Sizing> s =
        SizeCanopy(design, 0, in, {SizingTarget::Kind::kDescentRate, 3},
                   EngineGenerator(design, kTangentPoints), {}, sized, message);
    ASSERT_TRUE(s.has_value()) << c.name << ": " << message;
    EXPECT_NEAR(s->diameterCm, c.diameterCm, c.diameterCm * 0.005) << c.name;
    EXPECT_EQ(sized.dDiameter, s->diameterCm) << c.name;
  }
}

// Sizing, then the descent of the generated design, for both areas, with and
// without the fabric, for a rate and for a time: the target comes back.
TEST(SizeCanopyTest, SizedDesignDescendsAtTheTarget) {
  struct Case {
    const char* name;
    int algorithm;
    CdArea area;
    bool fabric;
    SizingTarget target;
  };
  const Case cases[] = {
      {"4 m/s, fabric area, with fabric",
       kTangentPoints,
       CdArea::kFabric,
       true,
       {SizingTarget::Kind::kDescentRate, 4}},
      {"4 m/s, opening area, payload only",
       kTangentPoints,
       CdArea::kOpening,
       false,
       {SizingTarget::Kind::kDescentRate, 4}},
      {"8 s from 30 m, with fabric",
       kTangentPoints,
       CdArea::kFabric,
       true,
       {SizingTarget::Kind::kDescentTime, 8}},
      {"2 m/s, Angle Repetition",
       kAngleRepetition,
       CdArea::kFabric,
       true,
       {SizingTarget::Kind::kDescentRate, 2}},
      {"12 s from 30 m, opening area",
       kAngleRepetition,
       CdArea::kOpening,
       true,
       {SizingTarget::Kind::kDescentTime, 12}},
  };
  for (const Case& c : cases) {
    DesignRecord design;
    GenerateDesign(design, {.algorithm = c.algorithm});
    // Nylon: 0.01 cm at 1.14 g/cm^3.
    const double fabricMassG =
        0.01 * 1.14 * (design.dOverhangSurfaceArea + design.dPanelSurfaceArea) * design.nPanels;
    FlightInputs in;
    in.payloadMassG = 150;
    in.includeCanopyMass = c.fabric;
    in.cdArea = c.area;
    DesignRecord sized;
    std::string message;
    const std::optional<Sizing> s =
        SizeCanopy(design, fabricMassG, in, c.target, EngineGenerator(design, c.algorithm), {},
                   sized, message);
    ASSERT_TRUE(s.has_value()) << c.name << ": " << message;
    // The proportions are kept.
    EXPECT_DOUBLE_EQ(sized.dHeight / sized.dDiameter, 0.5) << c.name;
    EXPECT_DOUBLE_EQ(sized.dOverhang / sized.dDiameter, 0.1) << c.name;
    EXPECT_EQ(sized.nPanels, 8) << c.name;
    EXPECT_EQ(sized.nPoints, 10) << c.name;
    // The descent of the sized record, computed afresh with its own fabric.
    const double sizedFabricG =
        0.01 * 1.14 * (sized.dOverhangSurfaceArea + sized.dPanelSurfaceArea) * sized.nPanels;
    const Descent d = CalcDescent(sized, in, sizedFabricG);
    if (c.target.kind == SizingTarget::Kind::kDescentRate) {
      EXPECT_NEAR(d.descentRateMS, c.target.value, c.target.value * 1e-6) << c.name;
    } else {
      EXPECT_NEAR(d.timeToGroundS, c.target.value, 1e-6) << c.name;
    }
    EXPECT_NEAR(s->descent.descentRateMS, d.descentRateMS, d.descentRateMS * 1e-12) << c.name;
  }
}

TEST(SizeCanopyTest, RefusesWhatNoCanopyCanDo) {
  DesignRecord design;
  GenerateDesign(design);
  const double s0Cm2 = (design.dOverhangSurfaceArea + design.dPanelSurfaceArea) * design.nPanels;
  struct Case {
    const char* name;
    double fabricGPerCm2;
    SizingTarget target;
    const char* message;
  };
  // Nylon, 0.0114 g/cm^2, Cd 0.75 on its own area at 1.2250 kg/m^3:
  // sqrt(2 * 0.114 * g / (1.2250 * 0.75)) = 1.56001 m/s, shown rounded up.
  const Case cases[] = {
      {"below the fabric's own rate",
       0.0114,
       {SizingTarget::Kind::kDescentRate, 1.5},
       "No canopy of this fabric can descend that slowly: the fabric alone needs at least "
       "1.57 m/s."},
      {"the fabric's own rate: an endless canopy",
       0.0114,
       {SizingTarget::Kind::kDescentRate, 1.560005},
       "No canopy of this fabric can descend that slowly: the fabric alone needs at least "
       "1.57 m/s."},
      // sqrt(2 * 30 / g) = 2.4735 s.
      {"at the free-fall time",
       0.001,
       {SizingTarget::Kind::kDescentTime, 2.4735},
       "No canopy can bring it down from 30 m in 2.47 s: falling freely takes 2.47 s."},
      {"under the free-fall time",
       0.001,
       {SizingTarget::Kind::kDescentTime, 1},
       "No canopy can bring it down from 30 m in 1.00 s: falling freely takes 2.47 s."},
      // 150 g at 1000 m/s needs a canopy of about 0.13 cm. Its overhang is a
      // tenth of the diameter and must be at least 0.1 cm: 1 cm across at
      // the least (the panels, 8, need only 2 * 0.105 * 8 / pi = 0.53 cm).
      {"a canopy too small to generate",
       0.001,
       {SizingTarget::Kind::kDescentRate, 1000},
       "The canopy for that descent would be less than 1.00 cm across, the smallest of this "
       "design's proportions that can be generated."},
      // Payload alone at 1 cm/s: sqrt(2 g m / (rho Cd S0/D^2 v^2)) is about 134 m.
      {"a canopy too large to generate",
       0,
       {SizingTarget::Kind::kDescentRate, 0.01},
       "The canopy for that descent would be more than 10000 cm across, the largest that can be "
       "generated."},
  };
  for (const Case& c : cases) {
    FlightInputs in;
    in.payloadMassG = 150;
    in.includeCanopyMass = c.fabricGPerCm2 > 0;
    DesignRecord sized;
    std::string message;
    const std::optional<Sizing> s =
        SizeCanopy(design, c.fabricGPerCm2 * s0Cm2, in, c.target,
                   EngineGenerator(design, kTangentPoints), {}, sized, message);
    EXPECT_FALSE(s.has_value()) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

// Scaling the design's areas instead of generating: the same diameter but
// for the profile's steps, and a record that descends at the target itself.
TEST(SizeCanopyTest, ScaledDesignNeedsNoEngine) {
  DesignRecord design;
  GenerateDesign(design);
  FlightInputs in;
  in.payloadMassG = 150;
  const double fabricMassG = 17.9;
  DesignRecord generated;
  DesignRecord scaled;
  std::string message;
  const SizingTarget target{SizingTarget::Kind::kDescentRate, 4};
  const std::optional<Sizing> byEngine =
      SizeCanopy(design, fabricMassG, in, target, EngineGenerator(design, kTangentPoints), {},
                 generated, message);
  const std::optional<Sizing> byScale =
      SizeCanopy(design, fabricMassG, in, target, ScaledGenerator(design, kTangentPoints), {},
                 scaled, message);
  ASSERT_TRUE(byEngine.has_value()) << message;
  ASSERT_TRUE(byScale.has_value()) << message;
  // The profile's step is 0.001 cm at precision 3.
  EXPECT_NEAR(byScale->diameterCm, byEngine->diameterCm, 1e-3);
  EXPECT_NEAR(byScale->descent.descentRateMS, 4, 4e-10);
  EXPECT_TRUE(scaled.dPointArrayX.empty());
  EXPECT_DOUBLE_EQ(scaled.dPanelLength / design.dPanelLength, scaled.dDiameter / 100);
  EXPECT_EQ(ProfileSteps(design), 10 * 1000);
}

TEST(SizeCanopyTest, SlowestRateMessageWritesTheLocalesSeparator) {
  EXPECT_EQ(SlowestRateMessage(1.555, {","}),
            "No canopy of this fabric can descend that slowly: the fabric alone needs at least "
            "1,56 m/s.");
}

}  // namespace
