#include "flight/air.h"

#include <gtest/gtest.h>

namespace {

TEST(AirDensityTest, IsaTroposphereGivesTheTabulatedDensities) {
  // The ICAO standard atmosphere's table (Doc 7488).
  struct Case {
    double altitudeM;
    double densityKgM3;
  };
  const Case cases[] = {{0, 1.2250}, {1000, 1.1116}, {2000, 1.0065}};
  for (const Case& c : cases) {
    EXPECT_NEAR(AirDensity({c.altitudeM, {}, {}}), c.densityKgM3, c.densityKgM3 * 0.001)
        << c.altitudeM << " m";
  }
}

TEST(AirDensityTest, AGivenTemperatureReplacesTheIsaOne) {
  // p(0) / (R * 303.15 K): the ideal gas at sea-level pressure and 30 C.
  EXPECT_NEAR(AirDensity({0, 30.0, {}}), 101325 / (287.05287 * 303.15), 1e-12);
  // At 1000 m and 15 C: the ISA pressure there, 89874.6 Pa, at 288.15 K.
  EXPECT_NEAR(AirDensity({1000, 15.0, {}}), 89874.6 / (287.05287 * 288.15), 1e-5);
}

TEST(AirDensityTest, AGivenDensityIsUsedAsItIs) {
  EXPECT_EQ(AirDensity({5000, -20.0, 1.22}), 1.22);
}

}  // namespace
