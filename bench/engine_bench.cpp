#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bare_loops.h"
#include "design/constants.h"
#include "design/design_record.h"
#include "engine/generation.h"
#include "generation_timing.h"

namespace {

void BM_BareTangentPoints(benchmark::State& state) {
  const auto precision = static_cast<int>(state.range(0));
  const auto stepsPerPoint = static_cast<int32_t>(std::floor(std::pow(10.0, precision)));
  std::vector<double> xs(kBenchPoints);
  std::vector<double> ys(kBenchPoints);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BareTangentPoints(kBenchDiameter / 2, kBenchHeight, BenchPanelLength(),
                                               kBenchPoints, stepsPerPoint, xs.data(), ys.data()));
  }
  SetStepRate(state, BenchSteps(1, precision));
}

void BM_BareAngleRepetition(benchmark::State& state) {
  const auto precision = static_cast<int>(state.range(0));
  std::vector<double> xs(kBenchPoints);
  std::vector<double> ys(kBenchPoints);
  long increments = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        BareAngleRepetition(kBenchDiameter / 2, kBenchHeight, BenchPanelLength(), kBenchPoints,
                            std::pow(10.0, -precision), xs.data(), ys.data(), &increments));
  }
  SetStepRate(state, static_cast<double>(increments));
}

// GenerateParachute with a sink that does nothing: the engine's own cost of
// the progress-and-cancel contract over the bare loop.
void BM_GenerateHeadless(benchmark::State& state, int algorithm) {
  DesignRecord record;
  NullProgressSink sink;
  TimeGeneration(state, record, sink, algorithm);
}

// The same through a sink the generator knows only as a ProgressSink, so that
// every step makes two virtual calls: what the template over the sink's type
// saves.
void BM_GenerateHeadlessVirtualSink(benchmark::State& state, int algorithm) {
  DesignRecord record;
  NullProgressSink sink;
  TimeGeneration(state, record, Opaque(sink), algorithm);
}

}  // namespace

BENCHMARK(BM_BareTangentPoints)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadless, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadlessVirtualSink, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareAngleRepetition)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadless, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadlessVirtualSink, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
