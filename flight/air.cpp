/*
 * Finds the density of the air from the ISA's linear temperature and power-law pressure, unless
 * one is given outright.
 */
#include "flight/air.h"

#include <cmath>

double IsaTemperatureK(double altitudeM) {
  return kSeaLevelTemperatureK - kLapseRateKPerM * altitudeM;
}

double IsaPressurePa(double altitudeM) {
  return kSeaLevelPressurePa *
         std::pow(1 - kLapseRateKPerM * altitudeM / kSeaLevelTemperatureK, kPressureExponent);
}

double AirDensity(const AirChoice& air) {
  if (air.densityKgM3) {
    return *air.densityKgM3;
  }
  const double temperatureK =
      air.temperatureC ? *air.temperatureC + kCelsiusZeroK : IsaTemperatureK(air.altitudeM);
  // A given temperature changes only the divisor: the pressure stays the ISA's for the altitude.
  return IsaPressurePa(air.altitudeM) / (kAirGasConstant * temperatureK);
}
