#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "design/inputs.h"
#include "engine/panel_geometry.h"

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
inline const DesignNumbers kBenchDesign = *ReadDesignNumbers(InputTexts{}, NumberLocale{});
inline const double kBenchDiameter = kBenchDesign.diameter;
inline const double kBenchHeight = kBenchDesign.height;
inline const double kBenchOverhang = kBenchDesign.overhang;
inline const int16_t kBenchPanels = kBenchDesign.panels;
inline const int16_t kBenchPoints = kBenchDesign.points;

inline constexpr int kAngleRepetition = ListIndex(ProfileAlgorithm::kAngleRepetition);
inline constexpr int kTangentPoints = ListIndex(ProfileAlgorithm::kTangentPoints);

inline double BenchPanelLength() {
  return CalcPanelLength(kBenchDiameter / 2, kBenchHeight);
}

// Steps of one run of the benchmarks' design: Tangent Points' count, or the
// increments Angle Repetition takes.
inline double BenchSteps(int algorithm, int precision) {
  if (AlgorithmAtIndex(algorithm) == ProfileAlgorithm::kTangentPoints) {
    return (kBenchPoints - 1) * std::floor(std::pow(10.0, precision));
  }
  std::vector<double> xs(kBenchPoints);
  std::vector<double> ys(kBenchPoints);
  long increments = 0;
  BareAngleRepetition(kBenchDiameter / 2, kBenchHeight, BenchPanelLength(), kBenchPoints,
                      std::pow(10.0, -precision), xs.data(), ys.data(), &increments);
  return static_cast<double>(increments);
}
