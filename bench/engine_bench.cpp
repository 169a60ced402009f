#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bare_loops.h"
#include "design/constants.h"
#include "design/design_record.h"
#include "engine/generation.h"

namespace {

constexpr double kDiameter = 100;
constexpr double kHeight = 50;
constexpr int16_t kPoints = 10;

double PanelLength(double r, double h) {
  return (3 * (r + h) - std::sqrt((3 * h + r) * (3 * r + h))) * kPi / 4;
}

class NullSink final : public ProgressSink {
 public:
  void SetPoints(const int16_t&) override {}
  void Show() override {}
  void UpdateProgress(const int32_t&, const int16_t&) override {}
  void LetEventsRun() override {}
  void Hide() override {}
};

class Settings final : public RunSettings {
 public:
  Settings(int precision, int algorithm)
      : precision_(std::to_string(precision)), algorithm_(algorithm) {}
  std::string PrecisionText() override { return precision_; }
  int AlgorithmIndex() override { return algorithm_; }
  NumberLocale Locale() override { return {}; }

 private:
  std::string precision_;
  int algorithm_;
};

void SetStepRate(benchmark::State& state, double stepsPerRun) {
  state.counters["steps/s"] = benchmark::Counter(
      stepsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareTangentPoints(benchmark::State& state) {
  const auto precision = static_cast<int>(state.range(0));
  const auto stepsPerPoint = static_cast<int32_t>(std::floor(std::pow(10.0, precision)));
  const double r = kDiameter / 2;
  std::vector<double> xs(kPoints);
  std::vector<double> ys(kPoints);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BareTangentPoints(r, kHeight, PanelLength(r, kHeight), kPoints,
                                               stepsPerPoint, xs.data(), ys.data()));
  }
  SetStepRate(state, static_cast<double>(kPoints - 1) * stepsPerPoint);
}

void BM_BareAngleRepetition(benchmark::State& state) {
  const auto precision = static_cast<int>(state.range(0));
  const double r = kDiameter / 2;
  std::vector<double> xs(kPoints);
  std::vector<double> ys(kPoints);
  long increments = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BareAngleRepetition(r, kHeight, PanelLength(r, kHeight), kPoints,
                                                 std::pow(10.0, -precision), xs.data(), ys.data(),
                                                 &increments));
  }
  SetStepRate(state, static_cast<double>(increments));
}

// GenerateParachute with a sink that does nothing: the engine's own cost of
// the progress-and-cancel contract over the bare loop.
void BM_GenerateHeadless(benchmark::State& state, int algorithm) {
  const auto precision = static_cast<int>(state.range(0));
  DesignRecord record;
  NullSink sink;
  Settings settings(precision, algorithm);
  Generator generator(record, sink, settings);
  for (auto _ : state) {
    generator.GenerateParachute(kDiameter, kHeight, 10, 8, kPoints);
    benchmark::DoNotOptimize(record.dPercentError);
  }
  double steps = 0;
  if (algorithm == 0) {
    std::vector<double> xs(kPoints);
    std::vector<double> ys(kPoints);
    long increments = 0;
    const double r = kDiameter / 2;
    BareAngleRepetition(r, kHeight, PanelLength(r, kHeight), kPoints, std::pow(10.0, -precision),
                        xs.data(), ys.data(), &increments);
    steps = static_cast<double>(increments);
  } else {
    steps = (kPoints - 1) * std::floor(std::pow(10.0, precision));
  }
  SetStepRate(state, steps);
}

}  // namespace

BENCHMARK(BM_BareTangentPoints)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadless, TangentPoints, 1)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareAngleRepetition)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadless, AngleRepetition, 0)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
