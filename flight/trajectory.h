// The descent from deployment to the ground as it happens in time, and the
// wind's drift over it, in SI units.
//
//   the rate vt, the drop height h, the deployment speed v0
//   -> FallenDistance, SpeedAt: quadratic drag's closed forms in time
//   -> WindDrift: the wind at the canopy's height carried over the descent
//   -> Trajectory: time, altitude, speed and drift, finely enough to plot
//
// The canopy drifts with the air: its horizontal speed is the wind's at the
// height it is at, from deployment on.
#pragma once

#include <string>
#include <vector>

#include "flight/descent.h"

// How far the canopy has fallen t seconds after deployment, m:
// (vt^2 / g) ln(cosh(g t / vt) + (v0 / vt) sinh(g t / vt)), which is the
// tanh form below vt and the coth form above it.
double FallenDistance(double descentRateMS, double deploySpeedMS, double timeS);
// Its speed then, m/s: vt (tanh(g t / vt) + r) / (1 + r tanh(g t / vt)), r = v0 / vt.
double SpeedAt(double descentRateMS, double deploySpeedMS, double timeS);

// The wind's speed at this height above the ground, m/s.
double WindAt(const Wind& wind, double altitudeM);

// The horizontal distance the wind carries the canopy from the drop height
// to the ground, m: U t for a uniform wind, the integral of U(z(t)) over the
// descent for the power law.
double WindDrift(double descentRateMS, double dropHeightM, double deploySpeedMS, const Wind& wind);

struct TrajectoryPoint {
  double timeS = 0;
  double altitudeM = 0;  // above the ground
  double speedMS = 0;    // downward
  double driftM = 0;     // downwind
};

// From deployment (the first point) to the ground (the last, at altitude 0),
// evenly in time and more closely while the speed settles.
std::vector<TrajectoryPoint> Trajectory(const Descent& descent);

// The trajectory as CSV for a spreadsheet: a header row, then one row per
// point in SI units with "." as the decimal point, each number exact.
std::string TrajectoryCsv(const std::vector<TrajectoryPoint>& points);
