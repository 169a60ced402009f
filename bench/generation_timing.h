#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench_design.h"
#include "design/design_record.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

inline void SetStepRate(benchmark::State& state, double stepsPerRun) {
  state.counters["steps/s"] = benchmark::Counter(
      stepsPerRun * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The sink as a ProgressSink whose real type the compiler cannot see, so
// that a Generator<ProgressSink> makes a virtual call for every progress
// operation.
inline ProgressSink& Opaque(ProgressSink& sink) {
  ProgressSink* opaque = &sink;
  benchmark::DoNotOptimize(opaque);
  return *opaque;
}

// GenerateParachute for the benchmarks' design at the precision of the
// benchmark's argument, through a Generator over the sink's type, with steps
// per second.
template <typename Sink>
void TimeGeneration(benchmark::State& state, DesignRecord& record, Sink& sink, int algorithm) {
  const auto precision = static_cast<int>(state.range(0));
  FixedRunSettings settings(std::to_string(precision), algorithm);
  Generator<Sink> generator(record, sink, settings);
  for (auto _ : state) {
    generator.GenerateParachute(kBenchDiameter, kBenchHeight, kBenchOverhang, kBenchPanels,
                                kBenchPoints);
    benchmark::DoNotOptimize(record.dPercentError);
  }
  SetStepRate(state, BenchSteps(algorithm, precision));
}
