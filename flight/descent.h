// A canopy's descent, from the completed design record and the flight's
// inputs, in SI units (masses in grams where the user sees them).
//
//   DesignRecord -> ReferenceAreasOf (fabric area S0, nominal diameter D0,
//   opening area) -> drag area = Cd * the area the Cd is given on
//   -> CalcDescent: rate, time from the drop height, landing energy,
//   opening force, suspension lines.
//
// Sizing (sizing.h) runs this backwards; flight_inputs.h reads the user's
// texts into FlightInputs.
#pragma once

#include <optional>
#include <string>

#include "design/design_record.h"
#include "flight/air.h"

// The area a drag coefficient is given on. The same canopy has a different
// Cd on each: a hemisphere's fabric is twice its opening, so 0.75 on the
// fabric area is the drag of 1.5 on the opening area.
enum class CdArea { kFabric, kOpening };

// "fabric" or "opening", as the command line and the JSON name it.
const char* CdAreaName(CdArea area);

struct ReferenceAreas {
  // S0: the canopy's whole fabric, panels and overhangs, m^2.
  double fabricM2 = 0;
  // pi * (D / 2)^2 of the design's diameter, m^2.
  double openingM2 = 0;
  // D0 = sqrt(4 * S0 / pi), m: the diameter of a flat disc of the fabric.
  double nominalDiameterM = 0;
};

ReferenceAreas ReferenceAreasOf(const DesignRecord& record);

// Nothing, or why no descent can be worked out for the design: its fabric
// or opening area is not a positive number, as where the panel's outline
// crosses its centre line.
std::optional<std::string> DesignAreaRefusal(const DesignRecord& record);
double ReferenceArea(const ReferenceAreas& areas, CdArea cdArea);

// Solid-cloth hemispherical canopies: Cd 0.62 to 0.77 on the fabric area.
inline constexpr double kDefaultCd = 0.75;
inline constexpr CdArea kDefaultCdArea = CdArea::kFabric;
// The opening-shock factor of a solid-cloth hemispherical canopy.
inline constexpr double kDefaultCx = 1.6;
inline constexpr double kDefaultLineFactor = 1.0;
inline constexpr double kDefaultDropHeightM = 30;

struct FlightInputs {
  double payloadMassG = 0;
  // The canopy's own fabric counts unless excluded.
  bool includeCanopyMass = true;
  double cd = kDefaultCd;
  CdArea cdArea = kDefaultCdArea;
  AirChoice air;
  double dropHeightM = kDefaultDropHeightM;
  // Unset: no opening force.
  std::optional<double> deploySpeedMS;
  double cx = kDefaultCx;
  double lineFactor = kDefaultLineFactor;
};

struct Descent {
  double payloadMassG = 0;
  double canopyMassG = 0;  // 0 when excluded
  double totalMassG = 0;
  double airDensityKgM3 = 0;
  // The air's temperature, given or the ISA's; unset for a density given
  // outright.
  std::optional<double> airTemperatureC;
  ReferenceAreas areas;
  double cd = 0;
  CdArea cdArea = kDefaultCdArea;
  double dragAreaM2 = 0;
  double descentRateMS = 0;
  double dropHeightM = 0;
  double timeToGroundS = 0;
  double landingEnergyJ = 0;
  std::optional<double> deploySpeedMS;
  std::optional<double> openingForceN;
  int suspensionLines = 0;
  double suspensionLineLengthM = 0;
  double totalLineLengthM = 0;
};

// fabricMassG is the material calculator's mass of this design's fabric; it
// counts only when the inputs include it.
Descent CalcDescent(const DesignRecord& record, const FlightInputs& inputs, double fabricMassG);

// The steady rate at which drag carries the weight: v = sqrt(2 m g / (rho Cd A)), m/s.
double DescentRate(double massKg, double airDensityKgM3, double dragAreaM2);
// From rest at the drop height to the ground, with drag growing as v^2:
// t = (v / g) arcosh(exp(g h / v^2)), s; never below FreeFallTime.
double TimeToGround(double descentRateMS, double dropHeightM);
// Without drag: sqrt(2 h / g), s. No descent is quicker.
double FreeFallTime(double dropHeightM);
// The descent rate whose TimeToGround is timeS; timeS must exceed the free
// fall time.
double RateForDescentTime(double timeS, double dropHeightM);
// F = Cx * X1 * (Cd A) * q at the deployment speed, N, with X1 = 1 (the
// payload does not slow down while the canopy fills: the conservative case).
double OpeningForce(double cx, double dragAreaM2, double airDensityKgM3, double deploySpeedMS);
// From a drop test's steady rate: Cd = 2 m g / (rho A v^2), on the area A.
double DragCoefficientFromRate(double massKg, double airDensityKgM3, double referenceAreaM2,
                               double rateMS);
