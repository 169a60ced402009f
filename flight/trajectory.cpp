#include "flight/trajectory.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "design/number_text.h"

namespace {

// Eight-point Gauss-Legendre on [-1, 1]: exact for polynomials of degree 15.
constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290,
                                          0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

// The power law's exponent: a seventh.
constexpr double kWindExponent = 1.0 / 7;

// How many pieces of the descent WindDrift integrates.
constexpr int kDriftIntervals = 16;
// The trajectory's even steps, and its closer ones over the first five time
// constants vt / g, where the speed goes from v0 to vt.
constexpr int kTrajectorySteps = 200;
constexpr int kSettlingSteps = 50;
constexpr double kSettlingTimeConstants = 5;

template <typename F>
double Integrate(double a, double b, F f) {
  const double middle = (a + b) / 2;
  const double half = (b - a) / 2;
  double sum = 0;
  for (std::size_t i = 0; i < kNodes.size(); ++i) {
    sum += kWeights[i] * (f(middle - half * kNodes[i]) + f(middle + half * kNodes[i]));
  }
  return sum * half;
}

struct Fall {
  double rate;
  double height;
  double deploySpeed;
  double timeToGround;
};

double AltitudeAt(const Fall& fall, double t) {
  return std::max(0.0, fall.height - FallenDistance(fall.rate, fall.deploySpeed, t));
}

// The power-law wind's drift from time a to b. Towards the ground U(z) falls
// as z^(1/7), whose slope has no bound there: the piece that ends on the
// ground is taken in s, t = T - (T - a) s^7, in which the integrand is smooth.
double PowerLawDrift(const Fall& fall, const Wind& wind, double a, double b) {
  const auto windAt = [&](double t) { return WindAt(wind, AltitudeAt(fall, t)); };
  if (b < fall.timeToGround) {
    return Integrate(a, b, windAt);
  }
  const double span = fall.timeToGround - a;
  return Integrate(0, 1, [&](double s) {
    const double s6 = std::pow(s, 6);
    return windAt(fall.timeToGround - span * s6 * s) * 7 * span * s6;
  });
}

}  // namespace

double FallenDistance(double descentRateMS, double deploySpeedMS, double timeS) {
  const double vt = descentRateMS;
  const double r = deploySpeedMS / vt;
  const double tau = kStandardGravity * timeS / vt;
  // ln(cosh tau + r sinh tau) = tau + ln(1 + (r - 1) (1 - e^(-2 tau)) / 2),
  // which neither overflows for a long descent nor loses the early metres.
  return vt * vt / kStandardGravity * (tau + std::log1p((r - 1) * -std::expm1(-2 * tau) / 2));
}

double SpeedAt(double descentRateMS, double deploySpeedMS, double timeS) {
  const double vt = descentRateMS;
  const double r = deploySpeedMS / vt;
  const double th = std::tanh(kStandardGravity * timeS / vt);
  return (vt * th + deploySpeedMS) / (1 + r * th);
}

double WindAt(const Wind& wind, double altitudeM) {
  if (wind.profile == WindProfile::kUniform) {
    return wind.speedMS;
  }
  return wind.speedMS * std::pow(std::max(0.0, altitudeM) / wind.heightM, kWindExponent);
}

double WindDrift(double descentRateMS, double dropHeightM, double deploySpeedMS, const Wind& wind) {
  const double time = TimeToGround(descentRateMS, dropHeightM, deploySpeedMS);
  if (wind.profile == WindProfile::kUniform || wind.speedMS == 0) {
    return wind.speedMS * time;
  }
  const Fall fall{descentRateMS, dropHeightM, deploySpeedMS, time};
  double drift = 0;
  for (int i = 0; i < kDriftIntervals; ++i) {
    drift += PowerLawDrift(fall, wind, time * i / kDriftIntervals,
                           i + 1 == kDriftIntervals ? time : time * (i + 1) / kDriftIntervals);
  }
  return drift;
}

std::vector<TrajectoryPoint> Trajectory(const Descent& descent) {
  const double v0 = descent.deploySpeedMS.value_or(0);
  const Fall fall{descent.descentRateMS, descent.dropHeightM, v0, descent.timeToGroundS};
  std::vector<double> times;
  for (int i = 0; i < kTrajectorySteps; ++i) {
    times.push_back(fall.timeToGround * i / kTrajectorySteps);
  }
  const double settling = std::min(
      fall.timeToGround, kSettlingTimeConstants * descent.descentRateMS / kStandardGravity);
  for (int i = 1; i < kSettlingSteps; ++i) {
    times.push_back(settling * i / kSettlingSteps);
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  times.push_back(fall.timeToGround);

  std::vector<TrajectoryPoint> points;
  points.reserve(times.size());
  double drift = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double t = times[i];
    if (i > 0) {
      drift += descent.wind.profile == WindProfile::kUniform
                   ? descent.wind.speedMS * (t - times[i - 1])
                   : PowerLawDrift(fall, descent.wind, times[i - 1], t);
    }
    points.push_back({t, AltitudeAt(fall, t), SpeedAt(fall.rate, v0, t), drift});
  }
  points.back().altitudeM = 0;
  return points;
}

std::string TrajectoryCsv(const std::vector<TrajectoryPoint>& points) {
  std::string csv = "time_s,altitude_m,speed_m_s,drift_m\n";
  for (const TrajectoryPoint& p : points) {
    csv += ExactNumberText(p.timeS) + "," + ExactNumberText(p.altitudeM) + "," +
           ExactNumberText(p.speedMS) + "," + ExactNumberText(p.driftM) + "\n";
  }
  return csv;
}
