#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "design/constants.h"

// The profile algorithms' step arithmetic alone, with no progress calls, no
// percentages and no cancel tests: the floor that the real runs are measured
// against. Each returns the walk's end so that the work cannot be dropped.

inline double BareTangentPoints(double r, double h, double length, int32_t points,
                                int32_t stepsPerPoint, double* xs, double* ys) {
  const int32_t totalSteps = (points - 1) * stepsPerPoint;
  const double ds = length / totalSteps;
  int32_t point = 1;
  double x = 0;
  for (int32_t i = 1; i <= totalSteps; ++i) {
    const double q = 1 - x * x / (r * r);
    if (q > 0) {
      const double m = x * h / (r * r * std::sqrt(q));
      x = x + ds / std::sqrt(m * m + 1);
    }
    if (i % stepsPerPoint == 0) {
      const int32_t j = points - point - 1;
      xs[j] = x;
      const double below = 1 - x * x / (r * r);
      if (below >= 0) {
        ys[j] = h * std::sqrt(below);
      }
      point = point + 1;
    }
  }
  return x;
}

inline double BareAngleRepetition(double r, double h, double length, int32_t points,
                                  double angleStep, double* xs, double* ys, long* increments) {
  double x = r;
  double y = 0;
  double angle = 0;
  long count = 0;
  for (int32_t point = 1; point <= points - 1; ++point) {
    double distance = 0;
    while (length / (points - 1) > distance) {
      angle = angle + angleStep;
      const double dx = x - r * std::cos(angle);
      const double dy = h * std::sin(angle) - y;
      distance = std::sqrt(dx * dx + dy * dy);
      ++count;
    }
    xs[point] = r * std::cos(angle);
    ys[point] = h * std::sin(angle);
    x = xs[point];
    y = ys[point];
  }
  *increments = count;
  return x;
}

// The benchmarks' design: the main window's default canopy.
inline constexpr double kBenchDiameter = 100;
inline constexpr double kBenchHeight = 50;
inline constexpr double kBenchOverhang = 10;
inline constexpr int16_t kBenchPanels = 8;
inline constexpr int16_t kBenchPoints = 10;

inline double BenchPanelLength() {
  const double r = kBenchDiameter / 2;
  const double h = kBenchHeight;
  return (3 * (r + h) - std::sqrt((3 * h + r) * (3 * r + h))) * kPi / 4;
}

// Steps of one run of the benchmarks' design: Tangent Points' count, or the
// increments Angle Repetition (algorithm 0) takes.
inline double BenchSteps(int algorithm, int precision) {
  if (algorithm != 0) {
    return (kBenchPoints - 1) * std::floor(std::pow(10.0, precision));
  }
  std::vector<double> xs(kBenchPoints);
  std::vector<double> ys(kBenchPoints);
  long increments = 0;
  BareAngleRepetition(kBenchDiameter / 2, kBenchHeight, BenchPanelLength(), kBenchPoints,
                      std::pow(10.0, -precision), xs.data(), ys.data(), &increments);
  return static_cast<double>(increments);
}
