// A descent as short labelled lines for people, in metric or imperial units,
// with the locale's decimal separator: what velgora-cli prints and what the
// Descent and Size window shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/number_locale.h"
#include "design/number_text.h"
#include "design/units.h"
#include "flight/descent.h"

using FlightUnits = UnitSystem;

// The figure a drag coefficient is shown with: three decimals, and three
// significant digits below 0.1 (0.00167), so that no Cd shows as 0.
double CdFigure(double cd);

// "Cd 0.75 on the fabric area": a drag coefficient is never shown without
// the area it is given on.
std::string CdText(double cd, CdArea cdArea, const NumberLocale& locale);

// The descent lines, always these and in this order.
enum class DescentLine {
  kPayloadMass,
  kCanopyMass,
  kTotalMass,
  kAirDensity,
  kFabricArea,
  kOpeningArea,
  kNominalDiameter,
  kDragCoefficient,
  kDragArea,
  kDescentRate,
  kTimeToGround,
  kLandingEnergy,
  kDrift,
  kOpeningForce,
  kSuspensionLines,
};
inline constexpr int kDescentLineCount = 15;

struct ReportLine {
  std::string label;  // "Descent rate"
  std::string value;  // "3.12 m/s"
};

// The line's label, as DescentLines gives it.
std::string DescentLineLabel(DescentLine line);
std::vector<ReportLine> DescentLines(const Descent& d, FlightUnits units,
                                     const NumberLocale& locale);

// One line for each limit given, in the order of Descent::limits: the
// limit, whether it is met and by how much, at the chosen Cd and over the
// Cd range.
std::vector<ReportLine> LimitLines(const Descent& d, FlightUnits units, const NumberLocale& locale);

// A drop test's Cd that no canopy of this family gives: outside 0.01 to 10,
// or outside the family's range by more than a factor of 2. The warning
// that says so, or nothing.
std::optional<std::string> ImplausibleCdWarning(double cd, CdArea cdArea,
                                                const ReferenceAreas& areas, const CdRange& range,
                                                const NumberLocale& locale);

// Lengths, rates and masses as these lines show them.
std::string MassText(double grams, FlightUnits units, const NumberLocale& locale);
std::string LengthCmText(double cm, FlightUnits units, const NumberLocale& locale);
std::string RateText(double metresPerSecond, FlightUnits units, const NumberLocale& locale);
// Heights and drifts: "426.72 m", "1400.00 ft".
std::string DistanceText(double metres, FlightUnits units, const NumberLocale& locale);
std::string EnergyText(double joules, FlightUnits units, const NumberLocale& locale);

// The unit a quantity of the window's units is shown in, and the factor
// from SI to it.
struct ShownUnit {
  const char* name;
  double perSi;
};
ShownUnit DistanceUnit(FlightUnits units);
ShownUnit RateUnit(FlightUnits units);
