// A canopy's descent, from the completed design record and the flight's
// inputs, in SI units (masses in grams where the user sees them).
//
//   DesignRecord -> ReferenceAreasOf (fabric area S0, nominal diameter D0,
//   opening area) -> drag area = Cd * the area the Cd is given on
//   -> CalcDescent: rate, time from the drop height at the deployment speed,
//   landing energy, opening force, suspension lines, the drift in the wind
//   (trajectory.h), the same at both ends of the canopy's Cd range, and the
//   team's limits checked on them.
//
// Sizing (sizing.h) runs this backwards; flight_inputs.h reads the user's
// texts into FlightInputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/choice_names.h"
#include "design/design_record.h"
#include "flight/air.h"

// The area a drag coefficient is given on. The same canopy has a different
// Cd on each: a hemisphere's fabric is twice its opening, so 0.75 on the
// fabric area is the drag of 1.5 on the opening area.
enum class CdArea { kFabric, kOpening };

// "fabric" or "opening", as the command line and the JSON name it.
inline constexpr ChoiceNames<CdArea, 2> kCdAreaNames{{"fabric", "opening"}};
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

// A canopy family's published drag coefficients, on the area they are given
// on.
struct CdRange {
  double low = 0;
  double high = 0;
  CdArea area = CdArea::kFabric;
};

// Solid-cloth hemispherical canopies: Cd 0.62 to 0.77 on the fabric area
// (Knacke, Parachute Recovery Systems Design Manual, 1992, table 5-1).
inline constexpr CdRange kDomeCdRange = {0.62, 0.77, CdArea::kFabric};
// The default Cd is given on the fabric area, whatever area the user picks.
inline constexpr double kDefaultCd = 0.75;
inline constexpr CdArea kDefaultCdArea = CdArea::kFabric;
// The opening-shock factor of a solid-cloth hemispherical canopy.
inline constexpr double kDefaultCx = 1.6;
inline constexpr double kDefaultLineFactor = 1.0;
inline constexpr double kDefaultDropHeightM = 30;
// Where a wind is usually measured, m above the ground.
inline constexpr double kDefaultWindHeightM = 10;

// A uniform wind blows at its speed at every height; a power-law wind at
// U(z) = U * (z / zRef)^(1/7), the neutral atmosphere's surface layer, from
// the speed U measured at zRef above the ground.
enum class WindProfile { kUniform, kPowerLaw };

// "uniform" or "power", as the command line and the design file name them.
inline constexpr ChoiceNames<WindProfile, 2> kWindProfileNames{{"uniform", "power"}};
const char* WindProfileName(WindProfile profile);

struct Wind {
  double speedMS = 0;
  double heightM = kDefaultWindHeightM;
  WindProfile profile = WindProfile::kUniform;
};

// What a team must meet; each unset is not checked.
struct FlightLimits {
  std::optional<double> maxLandingEnergyJ;
  std::optional<double> maxDriftM;
  std::optional<double> minTimeAloftS;
  std::optional<double> maxTimeAloftS;
};

struct FlightInputs {
  double payloadMassG = 0;
  // The canopy's own fabric counts unless excluded.
  bool includeCanopyMass = true;
  // Unset: kDefaultCd on the fabric area, converted to cdArea.
  std::optional<double> cd;
  CdArea cdArea = kDefaultCdArea;
  // The range of the design's canopy family.
  CdRange cdRange = kDomeCdRange;
  AirChoice air;
  double dropHeightM = kDefaultDropHeightM;
  // The downward speed at deployment, where the descent starts; unset: from
  // rest, and no opening force.
  std::optional<double> deploySpeedMS;
  double cx = kDefaultCx;
  double lineFactor = kDefaultLineFactor;
  Wind wind;
  FlightLimits limits;
  // The suspension lines' weight, g/m; unset: they are not weighed. Counted
  // with the canopy's fabric, and excluded with it.
  std::optional<double> lineWeightGPerM;
};

// The Cd the inputs mean on their area.
double CdOf(const FlightInputs& inputs, const ReferenceAreas& areas);

// The descent at one drag coefficient.
struct DescentAt {
  double cd = 0;  // on the area it is given on
  double descentRateMS = 0;
  double timeToGroundS = 0;
  double landingEnergyJ = 0;
  double driftM = 0;
};

enum class LimitKind { kMaxLandingEnergy, kMaxDrift, kMinTimeAloft, kMaxTimeAloft };

// One limit checked at the chosen Cd and at the worse end of the range. The
// margin is how far the value is inside the limit: negative when not met.
struct LimitCheck {
  LimitKind kind = LimitKind::kMaxLandingEnergy;
  double limit = 0;
  double value = 0;
  double margin = 0;
  bool met = false;
  double worstOverRange = 0;
  double marginOverRange = 0;
  bool metOverRange = false;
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
  double lineMassG = 0;  // 0 when not weighed or excluded
  Wind wind;
  double driftM = 0;
  CdRange cdRange;
  // At the range's high Cd, the slowest end, and at its low Cd.
  DescentAt slowEnd;
  DescentAt fastEnd;
  // The limits given, in the order of LimitKind.
  std::vector<LimitCheck> limits;
};

// fabricMassG is the material calculator's mass of this design's fabric; it
// counts only when the inputs include it.
Descent CalcDescent(const DesignRecord& record, const FlightInputs& inputs, double fabricMassG);
// The same for any canopy given by its areas and its number of suspension lines.
Descent CalcDescentOf(const ReferenceAreas& areas, int suspensionLines, const FlightInputs& inputs,
                      double fabricMassG);

// The steady rate at which drag carries the weight: v = sqrt(2 m g / (rho Cd A)), m/s.
double DescentRate(double massKg, double airDensityKgM3, double dragAreaM2);
// From the drop height at the downward speed v0 to the ground, with drag
// growing as v^2 towards the rate vt, s; never below FreeFallTime. With
// y = g h / vt^2: from rest (vt / g) arcosh(e^y); faster than vt,
// phi = artanh(vt / v0) and (vt / g) (arsinh(sinh(phi) e^y) - phi); slower,
// phi = artanh(v0 / vt) and (vt / g) (arcosh(cosh(phi) e^y) - phi); at vt, h / vt.
double TimeToGround(double descentRateMS, double dropHeightM, double deploySpeedMS = 0);
// Without drag: (sqrt(v0^2 + 2 g h) - v0) / g, s. No descent is quicker.
double FreeFallTime(double dropHeightM, double deploySpeedMS = 0);
// The descent rate whose TimeToGround is timeS; timeS must exceed the free
// fall time.
double RateForDescentTime(double timeS, double dropHeightM, double deploySpeedMS = 0);
// F = Cx * X1 * (Cd A) * q at the deployment speed, N, with X1 = 1 (the
// payload does not slow down while the canopy fills: the conservative case).
double OpeningForce(double cx, double dragAreaM2, double airDensityKgM3, double deploySpeedMS);
// From a drop test's steady rate: Cd = 2 m g / (rho A v^2), on the area A.
double DragCoefficientFromRate(double massKg, double airDensityKgM3, double referenceAreaM2,
                               double rateMS);
// The drop test's Cd on cdArea, for the descent's whole mass and its air,
// from the steady rate measured: what the window and the command line show.
double MeasuredCd(const Descent& descent, CdArea cdArea, double measuredRateMS);
