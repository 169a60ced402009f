#include "flight/canopy_flight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Air of 1.225 kg/m^3; cloth of 0.01 cm at 0.1 g/cm^3, 0.001 g/cm^2.
// The figures were worked in Python from v = sqrt(2 m g / (rho Cd S0)).
constexpr double kCloth = 0.001;

FlightInputs Payload(double grams) {
  FlightInputs in;
  in.payloadMassG = grams;
  in.air.densityKgM3 = 1.225;
  return in;
}

TEST(CanopyFlightTest, FlatCanopyDescendsOnItsS0AndItsCdRange) {
  CanopyParameters p;
  p.family = CanopyFamily::Flat;
  const Descent d = CalcCanopyDescent(p, Payload(500), kCloth);
  EXPECT_NEAR(d.areas.fabricM2, 0.785398163397448, 1e-12);
  EXPECT_NEAR(d.areas.nominalDiameterM, 1, 1e-12);
  // Dp from 0.67 to 0.70 D0: its middle, 0.685 m.
  EXPECT_NEAR(d.areas.openingM2, 0.368528453220168, 1e-12);
  EXPECT_NEAR(d.canopyMassG, 7.853981633974483, 1e-9);
  EXPECT_NEAR(d.descentRateMS, 3.715362127011605, 1e-9);
  EXPECT_EQ(d.suspensionLines, 8);
  EXPECT_DOUBLE_EQ(d.cd, 0.75);
  EXPECT_DOUBLE_EQ(d.fastEnd.cd, 0.75);
  EXPECT_DOUBLE_EQ(d.slowEnd.cd, 0.80);
  EXPECT_NEAR(d.fastEnd.descentRateMS, 3.715362127011605, 1e-9);
  EXPECT_NEAR(d.slowEnd.descentRateMS, 3.597383910761428, 1e-9);
}

// The family's Cd on S0 carried to the opening area: the same drag area.
// Annular: Cd 0.9 on S0 = pi / 4 m^2, opening pi (0.9776)^2 / 4 m^2.
TEST(CanopyFlightTest, TheDefaultCdOnTheOpeningAreaKeepsTheDragArea) {
  CanopyParameters p;
  p.family = CanopyFamily::Annular;
  FlightInputs in = Payload(500);
  in.cdArea = CdArea::kOpening;
  const Descent d = CalcCanopyDescent(p, in, kCloth);
  EXPECT_NEAR(d.cd, 0.9 / (0.9776 * 0.9776), 1e-9);
  EXPECT_NEAR(d.dragAreaM2, 0.9 * 0.785398163397448, 1e-9);
}

TEST(CanopyFlightTest, AVentLeavesItsClothOutOfTheMass) {
  CanopyParameters p;
  p.family = CanopyFamily::Flat;
  p.dVentDiameter = 20;
  const Descent d = CalcCanopyDescent(p, Payload(500), kCloth);
  EXPECT_NEAR(d.areas.fabricM2, 0.785398163397448, 1e-12);  // S0 counts the vent
  EXPECT_NEAR(d.canopyMassG, 7.571138921499864, 1e-9);
}

TEST(CanopyFlightTest, LinesGoToEveryLinePoint) {
  const struct {
    CanopyFamily family;
    int lines;
  } cases[] = {{CanopyFamily::Flat, 8},
               {CanopyFamily::Conical, 8},
               {CanopyFamily::Annular, 16},
               {CanopyFamily::Parasheet, 6},
               {CanopyFamily::Cross, 8}};
  for (const auto& c : cases) {
    CanopyParameters p;
    p.family = c.family;
    EXPECT_EQ(CanopySuspensionLines(p), c.lines) << FamilyName(c.family);
  }
}

TEST(CanopyFlightTest, SizingFindsTheNominalDiameterForTheRate) {
  CanopyParameters p;
  p.family = CanopyFamily::Parasheet;
  std::string message;
  const auto sized =
      SizeCanopyFamily(p, kCloth, Payload(200), {SizingTarget::Kind::kDescentRate, 5}, {}, message);
  ASSERT_TRUE(sized) << message;
  EXPECT_NEAR(sized->parameters.dNominalDiameter, 46.831592026064286, 1e-9);
  EXPECT_NEAR(sized->descent.descentRateMS, 5, 1e-12);

  // Weighed lines, 2 g/m, six of D0 each: (rho Cd v^2 - 2 g s) (pi / 4) D0^2
  // - 2 g l D0 - 2 g m = 0 with l = 0.012 kg/m.
  FlightInputs lined = Payload(200);
  lined.lineWeightGPerM = 2;
  const auto withLines =
      SizeCanopyFamily(p, kCloth, lined, {SizingTarget::Kind::kDescentRate, 5}, {}, message);
  ASSERT_TRUE(withLines) << message;
  EXPECT_NEAR(withLines->parameters.dNominalDiameter, 47.494173194467, 1e-9);
  EXPECT_NEAR(withLines->descent.descentRateMS, 5, 1e-12);

  // A vent keeps its share of D0: 20 cm on 100 cm, cloth 1 - (20 / 2R)^2 of S0.
  CanopyParameters vented;
  vented.family = CanopyFamily::Flat;
  vented.dVentDiameter = 20;
  const auto flat = SizeCanopyFamily(vented, kCloth, Payload(500),
                                     {SizingTarget::Kind::kDescentRate, 4}, {}, message);
  ASSERT_TRUE(flat) << message;
  EXPECT_NEAR(flat->parameters.dNominalDiameter, 92.76150143950737, 1e-9);
  EXPECT_NEAR(flat->parameters.dVentDiameter, 20 * 0.9276150143950737, 1e-9);
  EXPECT_NEAR(flat->descent.descentRateMS, 4, 1e-12);
}

TEST(CanopyFlightTest, SizingRefusesWhatNoCanopyReaches) {
  CanopyParameters p;
  p.family = CanopyFamily::Cross;
  std::string message;
  FlightInputs in = Payload(200);
  in.cd = DragOfFamily(CanopyFamily::Cross).cd;
  // The cloth alone: v = sqrt(2 g s / (rho Cd)) = sqrt(2 * 9.80665 * 0.01 / (1.225 * 0.7)).
  EXPECT_FALSE(
      SizeCanopyFamily(p, kCloth, in, {SizingTarget::Kind::kDescentRate, 0.4}, {}, message));
  EXPECT_EQ(message,
            "No canopy of this fabric can descend that slowly: the fabric alone needs at least "
            "0.48 m/s.");
  EXPECT_EQ(*CanopyCdAreaRefusal(CanopyParameters{CanopyFamily::Parasheet}, CdArea::kOpening),
            "The descent cannot be calculated on the opening area: no inflated diameter is "
            "published for a Parasheet canopy.  Give its Cd on the fabric area.");
  EXPECT_FALSE(CanopyCdAreaRefusal(CanopyParameters{CanopyFamily::Annular}, CdArea::kOpening));
}

}  // namespace
