/*
 * Times the making of a cutting pattern from a generated design, its tiling on A4, and the two
 * steps together, for a small and a very large number of points. Designs come from a cache that
 * the benchmarks share, and are fetched before the timed loops, so generation stays out of the
 * figures. The canopy families are built from their parameters alone and need no design record.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pattern/pattern.h"
#include "tests/support/design_inputs.h"

namespace {

// The main window's default design, with its own number of points.
const DesignRecord& Record(int16_t points) {
  static DesignRecord defaults;
  static DesignRecord many;
  // 10 points has a slot of its own; other counts share the second, where a new count overwrites
  // the record that earlier references still point to.
  DesignRecord& record = points == 10 ? defaults : many;
  // The library may call a benchmark function several times to settle its iteration count; a
  // matching record is reused then.
  if (record.nPoints != points) {
    DesignInputs in;
    in.points = points;
    GenerateDesign(record, in);
  }
  return record;
}

void BM_BuildPattern(benchmark::State& state) {
  const DesignRecord& record = Record(static_cast<int16_t>(state.range(0)));
  for (auto _ : state) {
    GorePattern pattern = BuildPattern(record, PatternOptions{});
    benchmark::DoNotOptimize(pattern.cutLine.data());
  }
}

void BM_TilePattern(benchmark::State& state) {
  // Built once outside the loop, so that only the tiling is timed.
  const GorePattern pattern =
      BuildPattern(Record(static_cast<int16_t>(state.range(0))), PatternOptions{});
  const ShowMessage ignore = [](const std::string&) {};
  for (auto _ : state) {
    std::optional<PatternTiling> tiling = TilePattern(pattern, PaperKind::A4, ignore);
    benchmark::DoNotOptimize(tiling->tiles.data());
  }
}

// Both, as a file or the pattern window needs them.
void BM_BuildAndTilePattern(benchmark::State& state) {
  const DesignRecord& record = Record(static_cast<int16_t>(state.range(0)));
  const ShowMessage ignore = [](const std::string&) {};
  for (auto _ : state) {
    const GorePattern pattern = BuildPattern(record, PatternOptions{});
    std::optional<PatternTiling> tiling = TilePattern(pattern, PaperKind::A4, ignore);
    benchmark::DoNotOptimize(tiling->tiles.data());
  }
}

// A family's pattern at its default size (D0 100 cm, the default gores and
// parameters, the default allowances), built and tiled on A4.
void BM_CanopyPattern(benchmark::State& state) {
  CanopyParameters parameters;
  parameters.family = static_cast<CanopyFamily>(state.range(0));
  state.SetLabel(std::string(FamilyName(parameters.family)));
  const ShowMessage ignore = [](const std::string&) {};
  for (auto _ : state) {
    const GorePattern pattern = BuildCanopyPattern(parameters, PatternOptions{});
    std::optional<PatternTiling> tiling = TilePattern(pattern, PaperKind::A4, ignore);
    benchmark::DoNotOptimize(tiling->tiles.data());
  }
}

}  // namespace

BENCHMARK(BM_CanopyPattern)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
// 32767 is the largest int16_t, so the casts of the argument keep its value.
BENCHMARK(BM_BuildPattern)->Arg(10)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TilePattern)->Arg(10)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndTilePattern)->Arg(10)->Arg(32767)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
