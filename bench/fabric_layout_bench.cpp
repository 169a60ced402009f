#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "tests/support/design_inputs.h"

namespace {

struct BenchDesign {
  const char* name;
  double diameter, height, overhang;
  int16_t panels, points;
};

// The main window's default design, and three that nest very differently:
// a 16-gore canopy of 20 points, a bottle rocket's 6 gores, and gores longer
// than a roll is wide.
const BenchDesign kDesigns[] = {
    {"default", 0, 0, 0, 0, 0},
    {"16 gores", 150, 75, 10, 16, 20},
    {"rocket", 60, 25, 5, 6, 0},
    {"300 cm", 300, 150, 10, 12, 0},
};

const double kRolls[] = {900, 1120, 1524};

// The best an independent nesting search found for a case (cm); 0: not tried.
double BestFound(int design, int roll, FabricGrain grain) {
  struct Known {
    int design, roll;
    FabricGrain grain;
    double cm;
  };
  constexpr Known kKnown[] = {
      {0, 2, FabricGrain::Along, 179.98},  {0, 2, FabricGrain::Bias, 192.47},
      {0, 1, FabricGrain::Bias, 251.67},   {0, 0, FabricGrain::Along, 309.52},
      {1, 2, FabricGrain::Along, 370.19},  {2, 2, FabricGrain::Along, 63.07},
      {3, 1, FabricGrain::Along, 2265.98},
  };
  for (const Known& k : kKnown) {
    if (k.design == design && k.roll == roll && k.grain == grain) {
      return k.cm;
    }
  }
  return 0;
}

GorePattern PatternOf(const BenchDesign& d) {
  DesignInputs in;
  if (d.diameter > 0) {
    in.diameter = d.diameter;
    in.height = d.height;
    in.overhang = d.overhang;
    in.panels = d.panels;
  }
  if (d.points > 0) {
    in.points = d.points;
  }
  DesignRecord record;
  GenerateDesign(record, in);
  return BuildPattern(record, PatternOptions{});
}

// One case of the table: the length as a counter beside the time.
void BM_NestCase(benchmark::State& state) {
  const int design = static_cast<int>(state.range(0));
  const int roll = static_cast<int>(state.range(1));
  const auto grain = static_cast<FabricGrain>(state.range(2));
  const GorePattern pattern = PatternOf(kDesigns[design]);
  FabricOptions options;
  options.rollWidthMm = kRolls[roll];
  options.grain = grain;
  options.pieces = pattern.nPanels;
  if (options.rollWidthMm < NarrowestRollMm(pattern, grain)) {
    state.SkipWithError("the roll is narrower than one piece");
    for (auto _ : state) {
    }
    return;
  }
  FabricLayout layout;
  for (auto _ : state) {
    layout = LayOutFabric(pattern, options);
    benchmark::DoNotOptimize(layout.placements.data());
  }
  const double cm = layout.lengthMm / 10;
  const double best = BestFound(design, roll, grain);
  state.counters["length_cm"] = cm;
  state.counters["bound_cm"] = layout.lowerBoundMm / 10;
  if (best > 0) {
    state.counters["best_found_cm"] = best;
    state.counters["ratio"] = cm / best;
  }
  state.SetLabel(std::string(kDesigns[design].name) + ", " +
                 std::to_string(kRolls[roll] / 10).substr(0, 5) + " cm, " + FabricGrainName(grain));
}

void NestCases(benchmark::internal::Benchmark* b) {
  for (int design = 0; design < 4; ++design) {
    for (int roll = 0; roll < 3; ++roll) {
      for (const int grain : {0, 2}) {
        b->Args({design, roll, grain});
      }
    }
  }
}

// The default design with up to 1000 pieces, and the 32-panel design of
// 32767 points (63952 cut-line vertices).
void BM_LayOutFabric(benchmark::State& state) {
  DesignInputs in;
  if (state.range(0) != 0) {
    in.panels = 32;
    in.points = 32767;
  }
  DesignRecord record;
  GenerateDesign(record, in);
  const GorePattern pattern = BuildPattern(record, PatternOptions{});
  FabricOptions options;
  options.rollWidthMm = 1524;
  options.pieces = state.range(1) > 0 ? static_cast<int>(state.range(1)) : pattern.nPanels;
  options.grain = static_cast<FabricGrain>(state.range(2));
  FabricLayout layout;
  for (auto _ : state) {
    layout = LayOutFabric(pattern, options);
    benchmark::DoNotOptimize(layout.placements.data());
  }
  state.counters["length_cm"] = layout.lengthMm / 10;
  state.SetLabel(std::to_string(options.pieces) + " gores of " +
                 std::to_string(pattern.cutLine.size()) + " vertices, grain " +
                 FabricGrainName(options.grain));
}

}  // namespace

// Args: design, roll (90, 112, 152.4 cm), grain (0 along, 2 bias).
BENCHMARK(BM_NestCase)->Apply(NestCases)->Unit(benchmark::kMillisecond);

// Args: large design (0: the default), pieces (0: the panels), grain.
BENCHMARK(BM_LayOutFabric)
    ->Args({0, 0, 0})
    ->Args({0, 0, 2})
    ->Args({0, 1000, 0})
    ->Args({0, 1000, 2})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 0, 2})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
