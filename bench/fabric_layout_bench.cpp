/*
 * Times LayOutFabric alone: the design is generated and its pattern built once before the loop,
 * then each iteration lays out one canopy's gores afresh on a roll 1524 mm wide, for the design
 * size and grain given by the arguments.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "tests/support/design_inputs.h"

namespace {

// The main window's default design, or the same with 32 panels of 32767 points.
GorePattern PatternOf(bool large) {
  DesignInputs in;
  if (large) {
    in.panels = 32;
    in.points = 32767;
  }
  DesignRecord record;
  GenerateDesign(record, in);
  return BuildPattern(record, PatternOptions{});
}

void BM_LayOutFabric(benchmark::State& state) {
  const GorePattern pattern = PatternOf(state.range(0) != 0);
  FabricOptions options;
  options.rollWidthMm = 1524;
  // One piece for each panel, so the large design lays out 32.
  options.pieces = pattern.nPanels;
  options.grain = static_cast<FabricGrain>(state.range(1));
  for (auto _ : state) {
    FabricLayout layout = LayOutFabric(pattern, options);
    // Without this use of the result, the optimiser could drop the layout work being timed.
    benchmark::DoNotOptimize(layout.placements.data());
  }
  state.SetLabel(std::to_string(pattern.nPanels) + " gores of " +
                 std::to_string(pattern.cutLine.size()) + " vertices, grain " +
                 FabricGrainName(options.grain));
}

}  // namespace

// Args: large design (0: the default), grain (0 along, 1 across, 2 bias).
BENCHMARK(BM_LayOutFabric)
    ->Args({0, 0})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
