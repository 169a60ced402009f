#include <benchmark/benchmark.h>

#include <csignal>
#include <sstream>

#include "bench_design.h"
#include "design/design_record.h"
#include "engine/progress_sink.h"
#include "generation_timing.h"
#include "tools/cli_progress.h"

namespace {

// GenerateParachute with a sink that does nothing: the step arithmetic and
// the cancel test after every step; the progress calls compile away.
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

// The same through velgora-cli's own sink, its progress line not drawn, as
// `velgora-cli record` runs: its per-step calls are to cost what the null
// sink's do.
void BM_GenerateCliSink(benchmark::State& state, int algorithm) {
  DesignRecord record;
  std::ostringstream err;
  const volatile std::sig_atomic_t interrupted = 0;
  CliProgress sink(record, err, false, &interrupted);
  TimeGeneration(state, record, sink, algorithm);
}

}  // namespace

BENCHMARK_CAPTURE(BM_GenerateHeadless, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadlessVirtualSink, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateCliSink, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadless, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateHeadlessVirtualSink, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_GenerateCliSink, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
