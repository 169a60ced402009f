/*
 * Checks the fall from deployment to the ground: the closed forms for time, speed, distance and
 * drift, the list of points along the way, and the Cd range and limits that come with a descent.
 * The first tests call the formulas directly and compare them with precomputed figures or with a
 * separate numerical integration. The later ones generate a design, turn it and its inputs into a
 * Descent with CalcDescent, and read that directly or pass it to the functions that make points
 * and report lines. Several choose the payload for a known descent rate, so that the expected
 * numbers can be worked by hand.
 */
#include "flight/trajectory.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "flight/flight_report.h"
#include "tests/support/design_inputs.h"

namespace {

// Standard gravity in m/s^2. Expected values built with it are compared to within 1e-9 or closer,
// so the code under test has to use the same figure.
constexpr double kG = 9.80665;

// The descent integrated step by step, independent of the closed forms:
// z' = -v, v' = g (1 - v^2 / vt^2), drift' = the wind at z, by classical
// fourth-order Runge-Kutta with a fixed step.
struct State {
  // Height above the ground in metres, so it shrinks during the fall, while v counts downwards as
  // positive. The same struct also carries the three rates of change, in the same order.
  double z;
  double v;
  double drift;
};

// Returns the state at time `until` for a fall from height h at speed v0. It does not stop at the
// ground, so a time slightly too long gives a small negative z, which the caller can measure.
State Integrate(double vt, double h, double v0, const Wind& wind, double until, double step) {
  const auto windAt = [&](double z) {
    if (wind.profile == WindProfile::kUniform) {
      return wind.speedMS;
    }
    // Near the ground a step can end just below zero, and a negative number raised to 1/7 is NaN,
    // which would spoil the drift from then on. Clamping the height gives no wind there instead.
    // The 1.0 matters too: 1 / 7 in integers is 0.
    return wind.speedMS * std::pow(std::max(z, 0.0) / wind.heightM, 1.0 / 7);
  };
  const auto rate = [&](const State& s) {
    // The drag term grows with the square of the speed. At v = vt the acceleration is zero, below
    // it the canopy speeds up, and above it, as when deployed at 25 m/s with a rate of 5, it slows
    // down.
    return State{-s.v, kG * (1 - s.v * s.v / (vt * vt)), windAt(s.z)};
  };
  const auto along = [](const State& s, const State& d, double k) {
    return State{s.z + k * d.z, s.v + k * d.v, s.drift + k * d.drift};
  };
  State s{h, v0, 0};
  double t = 0;
  while (t < until) {
    // Shortens the last step so that the integration ends at `until` and not past it: with a step
    // of 1e-4, a time of 2.5e-4 is covered by two full steps and a half one.
    const double dt = std::min(step, until - t);
    const State k1 = rate(s);
    const State k2 = rate(along(s, k1, dt / 2));
    const State k3 = rate(along(s, k2, dt / 2));
    const State k4 = rate(along(s, k3, dt));
    // The four slopes were taken from the old state, so they must all be computed before any part
    // of s changes. The weights 1, 2, 2, 1 add up to the 6 that dt is divided by.
    s.z += dt / 6 * (k1.z + 2 * k2.z + 2 * k3.z + k4.z);
    s.v += dt / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v);
    s.drift += dt / 6 * (k1.drift + 2 * k2.drift + 2 * k3.drift + k4.drift);
    t += dt;
  }
  return s;
}

TEST(TimeToGroundTest, FromTheDeploymentSpeed) {
  struct Case {
    const char* name;
    double height;
    double rate;
    double deploySpeed;
    double expected;  // mpmath, 30 digits, from the four closed forms
  };
  // The rows take in a start from rest, slower than the rate, at it and faster. At the rate itself
  // the answer is simply 100 / 5 = 20 s. From rest the start costs about (vt / g) ln 2: for 20 m/s
  // from 300 m that is 15 + 1.4136 s. A start faster than the rate brings the time below 20 s.
  const Case cases[] = {
      {"TimeToGround(1.42, 30, 0)", 30, 1.42, 0, 21.22712807},
      {"TimeToGround(5, 100, 0)", 100, 5, 0, 20.35340671},
      {"TimeToGround(5, 100, 25): faster than its rate", 100, 5, 25, 19.43986362},
      {"TimeToGround(5, 100, 2): slower", 100, 5, 2, 20.18185361},
      {"TimeToGround(5, 100, 5): at its rate from the start", 100, 5, 5, 20},
      {"TimeToGround(20, 300, 0)", 300, 20, 0, 16.41362663},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TimeToGround(c.rate, c.height, c.deploySpeed), c.expected, 5e-9) << c.name;
  }
}

TEST(TimeToGroundTest, LongDropsFromAnySpeedNeitherOverflowNorLoseTheStart) {
  // With e^(g h / vt^2) = e^(392266) far beyond a double, the time settles to
  // h / vt plus (vt / g) ln(2 / (1 + v0 / vt)): what the start gains or loses.
  for (const double v0 : {0.0, 0.2, 0.5, 3.0, 400.0}) {
    const double t = TimeToGround(0.5, 10000, v0);
    // Starting at the rate, 0.5 m/s, the logarithm is zero and the time is 20000 s. From rest it
    // adds about 0.035 s, and from 400 m/s it takes off about 0.31 s. Those differences are tiny
    // beside the total, so losing them to rounding would show here.
    const double expected = 10000 / 0.5 + 0.5 / kG * std::log(2 / (1 + v0 / 0.5));
    EXPECT_TRUE(std::isfinite(t)) << v0;
    EXPECT_NEAR(t, expected, 1e-9) << v0;
  }
  // A drop too short for the drag to act: falling freely from v0, within
  // the drag's (v0 / vt)^2.
  EXPECT_NEAR(TimeToGround(1000, 0.01, 30), (std::sqrt(900 + 2 * kG * 0.01) - 30) / kG,
              1e-3 * 3.4e-4);
  // Both sides solve h = v0 t + g t^2 / 2, which gives about 3.3e-4 s here. Without drag there is
  // no approximation, so the tolerance covers rounding alone, whereas the drop with drag above is
  // allowed about a thousandth of the time.
  EXPECT_NEAR(FreeFallTime(0.01, 30), (std::sqrt(900 + 2 * kG * 0.01) - 30) / kG, 1e-15);
}

TEST(TimeToGroundTest, RateForDescentTimeInvertsItFromAnyStart) {
  for (const double v0 : {0.0, 4.0, 60.0}) {
    for (const double time : {2.0, 8.0, 60.0, 3600.0}) {
      // No canopy lands sooner than a free fall, so such a time has no rate to find. From rest, 30
      // m takes 2.47 s, so the 2 s case is skipped; from 60 m/s it takes about 0.48 s, and the
      // same 2 s is tested.
      if (time <= FreeFallTime(30, v0)) {
        continue;
      }
      const double rate = RateForDescentTime(time, 30, v0);
      // Checks the inverse by a round trip and not against fixed rates. The tolerance is relative
      // because the times run from 2 s to an hour.
      EXPECT_NEAR(TimeToGround(rate, 30, v0), time, 1e-9 * time) << v0 << " " << time;
    }
  }
}

TEST(TrajectoryTest, ClosedFormsAgreeWithANumericalIntegration) {
  struct Case {
    double rate;
    double height;
    double deploySpeed;
  };
  const Case cases[] = {{5, 100, 0}, {5, 100, 2}, {5, 100, 5}, {5, 100, 25}, {1.42, 30, 0}};
  // The power law makes the wind depend on the height, so the drift comes out right only if the
  // whole path does. A uniform wind would test no more than the time.
  const Wind power{5, 10, WindProfile::kPowerLaw};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.rate) + " m/s from " + std::to_string(c.deploySpeed);
    const double time = TimeToGround(c.rate, c.height, c.deploySpeed);
    // The earliest fraction falls while the speed is still changing: at 5 m/s from 100 m it is
    // about 1 s, two of the time constants vt / g. By the last one the speed has settled.
    for (const double fraction : {0.05, 0.3, 0.7}) {
      const double t = fraction * time;
      const State s = Integrate(c.rate, c.height, c.deploySpeed, power, t, 1e-4);
      EXPECT_NEAR(FallenDistance(c.rate, c.deploySpeed, t), c.height - s.z, 1e-6 * (c.height - s.z))
          << name << " at " << t;
      EXPECT_NEAR(SpeedAt(c.rate, c.deploySpeed, t), s.v, 1e-6 * s.v) << name << " at " << t;
    }
    // At the closed form's time the integration is on the ground: z / v is
    // how far off the time is.
    const State ground = Integrate(c.rate, c.height, c.deploySpeed, power, time, 1e-4);
    EXPECT_LT(std::abs(ground.z / ground.v), 1e-6 * time) << name;
    EXPECT_NEAR(WindDrift(c.rate, c.height, c.deploySpeed, power), ground.drift,
                1e-6 * ground.drift)
        << name;
  }
}

TEST(WindDriftTest, UniformAndPowerLaw) {
  // At a constant 5 m/s from 300 m: 60 s aloft. Uniform 5 m/s: 300 m. The
  // power law from 5 m/s at 10 m: U10 H^(8/7) / ((8/7) 10^(1/7) w) = 426.7235682 m
  // (mpmath), more, for the wind above 10 m is stronger.
  EXPECT_NEAR(WindDrift(5, 300, 5, {5, 10, WindProfile::kUniform}), 300, 1e-9);
  EXPECT_NEAR(WindDrift(5, 300, 5, {5, 10, WindProfile::kPowerLaw}), 426.7235682, 1e-6);
  // Measured at 20 m, the same 5 m/s is a weaker wind everywhere: 2^(-1/7).
  EXPECT_NEAR(WindDrift(5, 300, 5, {5, 20, WindProfile::kPowerLaw}),
              426.7235682 * std::pow(2, -1.0 / 7), 1e-6);
  // Without wind the drift must be exactly zero, even with the power law chosen and a start from
  // rest.
  EXPECT_EQ(WindDrift(5, 300, 0, {0, 10, WindProfile::kPowerLaw}), 0);
}

// Leaves the canopy's mass out and fixes the air density, so that the descent rate follows from
// the payload, the Cd and the area alone. PayloadForRate uses the same 1.225; change one and the
// other has to follow.
FlightInputs Inputs(double payloadG) {
  FlightInputs in;
  in.payloadMassG = payloadG;
  in.includeCanopyMass = false;
  in.dropHeightM = 100;
  in.air.densityKgM3 = 1.225;
  return in;
}

TEST(TrajectoryTest, RunsFromDeploymentToTheGround) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in = Inputs(150);
  in.deploySpeedMS = 20;
  in.wind = {4, 10, WindProfile::kPowerLaw};
  const Descent d = CalcDescent(record, in, 0);
  const std::vector<TrajectoryPoint> points = Trajectory(d);
  // Stops the test if the list is short, since front() and back() on an empty one would be
  // undefined.
  ASSERT_GT(points.size(), 200u);
  EXPECT_EQ(points.front().timeS, 0);
  EXPECT_EQ(points.front().altitudeM, 100);
  EXPECT_DOUBLE_EQ(points.front().speedMS, 20);
  EXPECT_EQ(points.front().driftM, 0);
  // The last point must carry the descent's own time and an altitude of exactly 0, not a value
  // that rounding has left slightly above or below the ground. The drift is held only to a
  // millionth.
  EXPECT_EQ(points.back().timeS, d.timeToGroundS);
  EXPECT_EQ(points.back().altitudeM, 0);
  EXPECT_NEAR(points.back().driftM, d.driftM, 1e-6 * d.driftM);
  // Starts at 1 because each point is compared with the one before. Time, altitude and drift must
  // change strictly, but neighbouring speeds may be equal: once the canopy has settled, the
  // differences fall below what a double can show.
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_GT(points[i].timeS, points[i - 1].timeS) << i;
    EXPECT_LT(points[i].altitudeM, points[i - 1].altitudeM) << i;
    EXPECT_LE(points[i].speedMS, points[i - 1].speedMS) << i;  // slowing from 20 m/s
    EXPECT_GT(points[i].driftM, points[i - 1].driftM) << i;
  }
  // The speed settles within the first five time constants vt / g: the
  // points there are close enough to show it, a tenth of one apart at most.
  const double constant = d.descentRateMS / kG;
  // For a canopy that settles at 3.88 m/s the constant is about 0.4 s, so the points of the first
  // 2 s may lie at most 0.04 s apart. The added 1e-12 allows for rounding in the subtraction.
  for (std::size_t i = 1; i < points.size() && points[i].timeS < 5 * constant; ++i) {
    EXPECT_LE(points[i].timeS - points[i - 1].timeS, 0.1 * constant + 1e-12) << i;
  }
}

TEST(TrajectoryTest, CsvReadsBackAsTheTrajectory) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in = Inputs(150);
  in.wind.speedMS = 3;
  const Descent d = CalcDescent(record, in, 0);
  const std::vector<TrajectoryPoint> points = Trajectory(d);
  std::istringstream csv(TrajectoryCsv(points));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  EXPECT_EQ(line, "time_s,altitude_m,speed_m_s,drift_m");
  std::size_t row = 0;
  while (std::getline(csv, line)) {
    // Guards the indexing below against a file with too many rows; the count after the loop
    // catches one with too few.
    ASSERT_LT(row, points.size());
    std::vector<double> values;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) {
      double v = 0;
      // from_chars ignores the system locale, so the numbers must be written with a decimal point.
      // The check on `end` makes sure the whole field was used, because parsing would otherwise
      // stop quietly at a stray character.
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
      ASSERT_EQ(error, std::errc()) << line;
      ASSERT_EQ(end, field.data() + field.size()) << line;
      values.push_back(v);
    }
    ASSERT_EQ(values.size(), 4u) << line;
    // Compared exactly, so the file has to hold enough digits for each double to come back
    // unchanged.
    EXPECT_EQ(values[0], points[row].timeS);
    EXPECT_EQ(values[1], points[row].altitudeM);
    EXPECT_EQ(values[2], points[row].speedMS);
    EXPECT_EQ(values[3], points[row].driftM);
    ++row;
  }
  EXPECT_EQ(row, points.size());
  // A uniform 3 m/s wind: 3 m for every second aloft.
  EXPECT_NEAR(points.back().driftM, 3 * d.timeToGroundS, 1e-9);
}

// The payload that descends at `rate` under Cd 0.75 on the design's fabric.
double PayloadForRate(const DesignRecord& record, double rate) {
  // Steady descent means weight equals drag, m g = rho v^2 Cd S / 2, solved here for m and turned
  // from kilograms into grams. Twice the rate therefore needs four times the payload. The Cd of
  // 0.75 has to match the default that CalcDescent uses when none is given.
  const double s0 = ReferenceAreasOf(record).fabricM2;
  return rate * rate * 1.225 * 0.75 * s0 / (2 * kG) * 1000;
}

TEST(CdRangeTest, TheDescentAtBothEndsOfTheDomesRange) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in = Inputs(PayloadForRate(record, 3.88));
  in.wind.speedMS = 2;
  const Descent d = CalcDescent(record, in, 0);
  EXPECT_NEAR(d.descentRateMS, 3.88, 1e-12);
  // v grows as 1 / sqrt(Cd): 3.88 sqrt(0.75 / 0.77) = 3.829279, 3.88 sqrt(0.75 / 0.62) = 4.267431.
  EXPECT_EQ(d.slowEnd.cd, 0.77);
  // The lowest Cd belongs to the fast end, for less drag means a faster descent; the highest
  // belongs to the slow end.
  EXPECT_EQ(d.fastEnd.cd, 0.62);
  EXPECT_NEAR(d.slowEnd.descentRateMS, 3.829279, 1e-6);
  EXPECT_NEAR(d.fastEnd.descentRateMS, 4.267431, 1e-6);
  // The energy goes with v^2 and so with 1 / Cd, which makes it about 1.21 times as large at the
  // fast end.
  EXPECT_NEAR(d.fastEnd.landingEnergyJ, d.landingEnergyJ * 0.75 / 0.62, 1e-12);
  // In a uniform wind the drift is the wind speed times the time aloft, so the slow end drifts
  // farthest.
  EXPECT_NEAR(d.slowEnd.driftM, 2 * d.slowEnd.timeToGroundS, 1e-12);
  const std::vector<ReportLine> lines = DescentLines(d, FlightUnits::kMetric, {});
  EXPECT_EQ(lines[static_cast<std::size_t>(DescentLine::kDescentRate)].value,
            "3.88 m/s (3.83 to 4.27 over Cd 0.77 to 0.62 on the fabric area)");
  // The range is the family's on the fabric area whatever area the chosen Cd is on.
  in.cd = 1.6;
  in.cdArea = CdArea::kOpening;
  const Descent opening = CalcDescent(record, in, 0);
  // The typed 1.6 on the opening changes the main descent, but the ends still come from 0.77 and
  // 0.62 on the fabric and so stay where they were.
  EXPECT_DOUBLE_EQ(opening.slowEnd.descentRateMS, d.slowEnd.descentRateMS);
}

TEST(LimitsTest, EachMetAndNotMetWithItsMargin) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in = Inputs(PayloadForRate(record, 3.88));
  in.wind.speedMS = 5;
  // Computed without limits first, so that the rows can place each limit a known distance from the
  // real result.
  const Descent free = CalcDescent(record, in, 0);
  const double m = in.payloadMassG / 1000;
  // 1/2 m v^2 at 3.88 m/s and at the range's fast end, 4.2674310 m/s.
  const double energy = 0.5 * m * 3.88 * 3.88;
  const double fastEnergy = 0.5 * m * 4.2674310 * 4.2674310;
  ASSERT_NEAR(free.landingEnergyJ, energy, 1e-12);
  struct Case {
    const char* name;
    std::optional<double> FlightLimits::*limit;
    double value;
    double margin;
    bool met;
    // The margin at the worse end of the Cd range. Which end that is depends on the limit: the
    // fast end for energy and the shortest time, the slow end for drift and the longest time.
    double marginOverRange;
    bool metOverRange;
    double tolerance;
  };
  const double t = free.timeToGroundS;
  const double slowT = free.slowEnd.timeToGroundS;
  const double fastT = free.fastEnd.timeToGroundS;
  // A positive margin means room to spare, a negative one how far the limit is missed. For the
  // shortest time the margin is the time minus the limit, for the others the limit minus the
  // value. With a drift limit of 5 slowT + 1, the slow end has 1 m left and the chosen Cd a little
  // more. The energy rows have a wider tolerance because the fast rate is typed to seven decimals.
  const Case cases[] = {
      {"energy met everywhere", &FlightLimits::maxLandingEnergyJ, 2 * fastEnergy,
       2 * fastEnergy - energy, true, fastEnergy, true, 1e-5},
      {"energy met at the Cd, not over the range", &FlightLimits::maxLandingEnergyJ,
       (energy + fastEnergy) / 2, (fastEnergy - energy) / 2, true, -(fastEnergy - energy) / 2,
       false, 1e-5},
      {"energy not met", &FlightLimits::maxLandingEnergyJ, energy / 2, -energy / 2, false,
       energy / 2 - fastEnergy, false, 1e-5},
      // A uniform 5 m/s: the drift is 5 t, longest at the slow end.
      {"drift met", &FlightLimits::maxDriftM, 5 * slowT + 1, 5 * (slowT - t) + 1, true, 1, true,
       1e-9},
      {"drift not met", &FlightLimits::maxDriftM, 5 * t - 2, -2, false, -2 - 5 * (slowT - t), false,
       1e-9},
      {"time aloft at least met", &FlightLimits::minTimeAloftS, fastT - 1, t - fastT + 1, true, 1,
       true, 1e-9},
      {"time aloft at least not met", &FlightLimits::minTimeAloftS, t + 3, -3, false, fastT - t - 3,
       false, 1e-9},
      {"time aloft at most met", &FlightLimits::maxTimeAloftS, slowT + 1, slowT + 1 - t, true, 1,
       true, 1e-9},
      {"time aloft at most not met", &FlightLimits::maxTimeAloftS, t - 1, -1, false, t - 1 - slowT,
       false, 1e-9},
  };
  for (const Case& c : cases) {
    // Clears the limit of the row before; without this the list of checks would grow and its first
    // entry could belong to another row.
    in.limits = {};
    in.limits.*c.limit = c.value;
    const Descent d = CalcDescent(record, in, 0);
    // A limit that is not set produces no check, so one limit gives one entry.
    ASSERT_EQ(d.limits.size(), 1u) << c.name;
    const LimitCheck& check = d.limits[0];
    EXPECT_NEAR(check.margin, c.margin, c.tolerance) << c.name;
    EXPECT_EQ(check.met, c.met) << c.name;
    EXPECT_NEAR(check.marginOverRange, c.marginOverRange, c.tolerance) << c.name;
    EXPECT_EQ(check.metOverRange, c.metOverRange) << c.name;
  }
  in.limits = {
      .maxLandingEnergyJ = 101.69, .maxDriftM = 762, .minTimeAloftS = 1, .maxTimeAloftS = 100};
  const Descent all = CalcDescent(record, in, 0);
  // With all four set, the checks begin with the energy and end with the longest time aloft.
  ASSERT_EQ(all.limits.size(), 4u);
  EXPECT_EQ(all.limits[0].kind, LimitKind::kMaxLandingEnergy);
  EXPECT_EQ(all.limits[3].kind, LimitKind::kMaxTimeAloft);
}

TEST(LimitsTest, LinesSayWhetherEachIsMetAndBy) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in = Inputs(PayloadForRate(record, 3.88));
  in.wind.speedMS = 5;
  // 75 ft lbf is 101.686 J; 10 m is 32.81 ft, less than the drift.
  in.limits.maxLandingEnergyJ = 101.686;
  in.limits.maxDriftM = 10;
  const Descent d = CalcDescent(record, in, 0);
  const double energy = d.landingEnergyJ;
  const std::vector<ReportLine> lines = LimitLines(d, FlightUnits::kImperial, {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].label, "Landing energy limit");
  // 1 ft lbf = 1.3558179483314004 J.
  const auto ftLbf = [](double j) { return FixedText(j / 1.3558179483314004, 3, {}); };
  // The text gives the margin for the chosen Cd and then for the range, where the fast end decides
  // for the energy. 101.686 J divided by 1.3558 gives the 75.000 shown.
  EXPECT_EQ(lines[0].value, "at most 75.000 ft\u00B7lbf: met with " + ftLbf(101.686 - energy) +
                                " ft\u00B7lbf to spare; over the Cd range, met with " +
                                ftLbf(101.686 - d.fastEnd.landingEnergyJ) +
                                " ft\u00B7lbf to spare");
  EXPECT_EQ(lines[1].label, "Drift limit");
  const auto ft = [](double m) { return FixedText(m / 0.3048, 2, {}); };
  // A missed limit is reported as a positive amount after "not met by", so the subtraction is
  // turned round: drift minus limit. For the drift the slow end decides over the range.
  EXPECT_EQ(lines[1].value, "at most 32.81 ft: not met by " + ft(d.driftM - 10) +
                                " ft; over the Cd range, not met by " + ft(d.slowEnd.driftM - 10) +
                                " ft");
}

TEST(DefaultCdTest, OnAnotherAreaKeepsTheDefaultCanopysDrag) {
  DesignRecord record;
  GenerateDesign(record);
  FlightInputs in = Inputs(150);
  const Descent fabric = CalcDescent(record, in, 0);
  in.cdArea = CdArea::kOpening;
  const Descent opening = CalcDescent(record, in, 0);
  const double s0 = ReferenceAreasOf(record).fabricM2;
  const double a = 3.14159265358979 * 0.25;  // the 100 cm opening, m^2
  // The default of 0.75 is meant for the fabric area. Quoted on the opening, it is scaled by the
  // ratio of the two areas, so that Cd times area, and with it the descent rate, stays the same.
  EXPECT_NEAR(opening.cd, 0.75 * s0 / a, 1e-12);
  EXPECT_NEAR(opening.dragAreaM2, 0.75 * s0, 1e-12);
  EXPECT_NEAR(opening.descentRateMS, fabric.descentRateMS, 1e-12);
  EXPECT_EQ(DescentLines(opening, FlightUnits::kMetric,
                         {})[static_cast<std::size_t>(DescentLine::kDragCoefficient)]
                .value,
            CdText(0.75 * s0 / a, CdArea::kOpening, {}));
  // A Cd that is typed is the user's, on the area given.
  in.cd = 0.75;
  // A typed Cd is not scaled: 0.75 on the opening of 0.785 m^2 gives a drag area of about 0.589
  // m^2.
  EXPECT_NEAR(CalcDescent(record, in, 0).dragAreaM2, 0.75 * a, 1e-12);
}

TEST(DropTestCdTest, ImplausibleFiguresAreWarnedAbout) {
  DesignRecord record;
  GenerateDesign(record);
  const ReferenceAreas areas = ReferenceAreasOf(record);
  // Turns a Cd on the fabric into the equal one on the opening: multiplied by this ratio, it gives
  // the same drag.
  const double ratio = areas.fabricM2 / areas.openingM2;
  struct Case {
    const char* name;
    double cd;
    CdArea area;
    const char* warning;  // nullptr: none
  };
  // The limits are twice the highest Cd, 2 * 0.77 = 1.54, and half the lowest, 0.62 / 2 = 0.31,
  // and both of these values still pass. A figure outside 0.01 to 10 gets its own message, which
  // comes first: 0.005 is also less than half the lowest, yet it is reported as outside the range.
  const Case cases[] = {
      {"0.75 on the fabric", 0.75, CdArea::kFabric, nullptr},
      {"1.54 on the fabric: twice 0.77", 1.54, CdArea::kFabric, nullptr},
      {"1.55 on the fabric", 1.55, CdArea::kFabric,
       "The measured rate is implausible for this canopy: it gives Cd 1.55 on the fabric area, "
       "more than twice the highest of this canopy's kind, Cd 0.77 on the fabric area."},
      {"0.31 on the fabric: half 0.62", 0.31, CdArea::kFabric, nullptr},
      {"0.3 on the fabric", 0.3, CdArea::kFabric,
       "The measured rate is implausible for this canopy: it gives Cd 0.3 on the fabric area, "
       "less than half the lowest of this canopy's kind, Cd 0.62 on the fabric area."},
      // 1.5 on the opening is 0.75 on the fabric nearly: plausible.
      {"the dome's 0.75 on the opening", 0.75 * ratio, CdArea::kOpening, nullptr},
      {"0.005", 0.005, CdArea::kFabric,
       "The measured rate is implausible for this canopy: it gives Cd 0.005 on the fabric area, "
       "outside 0.01 to 10, where every canopy's is."},
      {"12", 12, CdArea::kOpening,
       "The measured rate is implausible for this canopy: it gives Cd 12 on the opening area, "
       "outside 0.01 to 10, where every canopy's is."},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> warning =
        ImplausibleCdWarning(c.cd, c.area, areas, kDomeCdRange, {});
    if (c.warning == nullptr) {
      EXPECT_FALSE(warning.has_value()) << c.name << ": " << warning.value_or("");
    } else {
      // value_or turns a warning that did not come into an empty text, so the row fails with a
      // readable difference instead of reading an empty optional.
      EXPECT_EQ(warning.value_or(""), c.warning) << c.name;
    }
  }
}

}  // namespace
