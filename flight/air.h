#pragma once

#include <optional>

#include "design/units.h"

// The air a canopy descends through: the ISA troposphere at an altitude, with
// the ISA temperature there unless one is given, or a density given outright.
// All in SI units.

// The ISA sea-level values and the troposphere's lapse rate.
inline constexpr double kSeaLevelTemperatureK = 288.15;
inline constexpr double kSeaLevelPressurePa = 101325;
inline constexpr double kLapseRateKPerM = 0.0065;
// g / (R * L): the exponent of the troposphere's pressure law.
inline constexpr double kPressureExponent = 5.25588;
// The specific gas constant of dry air, J/(kg K).
inline constexpr double kAirGasConstant = 287.05287;
inline constexpr double kCelsiusZeroK = 273.15;

// Where the troposphere's law holds, m.
inline constexpr double kMinAltitudeM = -500;
inline constexpr double kMaxAltitudeM = 11000;

struct AirChoice {
  double altitudeM = 0;
  // Unset: the ISA temperature at the altitude.
  std::optional<double> temperatureC;
  // Set: this density, and the altitude and temperature are not used.
  std::optional<double> densityKgM3;
};

double IsaTemperatureK(double altitudeM);
double IsaPressurePa(double altitudeM);
// rho = p / (R * T), kg/m^3.
double AirDensity(const AirChoice& air);
