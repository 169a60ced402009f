#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "design/design_record.h"
#include "design/inputs.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

// The benchmarks' design: the main window's default canopy.
inline const DesignNumbers kBenchDesign = *ReadDesignNumbers(InputTexts{}, NumberLocale{});
inline const double kBenchDiameter = kBenchDesign.diameter;
inline const double kBenchHeight = kBenchDesign.height;
inline const double kBenchOverhang = kBenchDesign.overhang;
inline const int16_t kBenchPanels = kBenchDesign.panels;
inline const int16_t kBenchPoints = kBenchDesign.points;

inline constexpr int kAngleRepetition = ListIndex(ProfileAlgorithm::kAngleRepetition);
inline constexpr int kTangentPoints = ListIndex(ProfileAlgorithm::kTangentPoints);

// Steps of one run of the benchmarks' design: Tangent Points' count, or the
// increments Angle Repetition takes, counted in one run (the engine reports
// progress before every step).
inline double BenchSteps(int algorithm, int precision) {
  if (AlgorithmAtIndex(algorithm) == ProfileAlgorithm::kTangentPoints) {
    return (kBenchPoints - 1) * std::floor(std::pow(10.0, precision));
  }
  class StepCounter final : public ProgressSink {
   public:
    void SetPoints(const int16_t&) override {}
    void Show() override {}
    void UpdateProgress(const int32_t&, const int16_t&) override { ++steps; }
    void LetEventsRun() override {}
    void Hide() override {}
    double steps = 0;
  };
  DesignRecord record;
  StepCounter counter;
  FixedRunSettings settings(std::to_string(precision), algorithm);
  Generator<StepCounter>(record, counter, settings)
      .GenerateParachute(kBenchDiameter, kBenchHeight, kBenchOverhang, kBenchPanels, kBenchPoints);
  return counter.steps;
}
