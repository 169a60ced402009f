#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_design.h"
#include "design/design_record.h"
#include "flight/descent.h"
#include "flight/sizing.h"
#include "flight/trajectory.h"
#include "reports/material_calculator.h"

namespace {

// SizeCanopy for the default design at precision 3, with the calculator's
// default fabric: the closed form and every generation of the sized design
// until its rate is the target's, as velgora-cli size and the Descent and
// Size window run it.
void BM_SizeCanopy(benchmark::State& state, SizingTarget target) {
  DesignRecord design;
  NullProgressSink sink;
  FixedRunSettings settings("3", kTangentPoints);
  Generator<NullProgressSink>(design, sink, settings)
      .GenerateParachute(kBenchDiameter, kBenchHeight, kBenchOverhang, kBenchPanels, kBenchPoints);
  const NumberLocale point;
  const double fabricMassG =
      *FabricMass(design, DefaultThicknessText(point), DefaultDensityText(point), point);
  FlightInputs inputs;
  inputs.payloadMassG = 150;
  const GenerateSized generate = EngineGenerator(design, kTangentPoints);
  DesignRecord sized;
  std::string message;
  for (auto _ : state) {
    const std::optional<Sizing> sizing =
        SizeCanopy(design, fabricMassG, inputs, target, generate, point, sized, message);
    if (!sizing) {
      state.SkipWithError(message.c_str());
      break;
    }
    benchmark::DoNotOptimize(sizing->diameterCm);
  }
}

// The default design's descent with the power-law wind and every limit: the
// rate, time, energy and drift at the Cd and at both ends of its range,
// then the trajectory to plot, as the Descent and Size window works them
// out at every keystroke.
void BM_DescentTrajectoryDriftAndRanges(benchmark::State& state) {
  DesignRecord design;
  NullProgressSink sink;
  FixedRunSettings settings(InputTexts{}.precision, ListIndex(kDefaultAlgorithm));
  Generator<NullProgressSink>(design, sink, settings)
      .GenerateParachute(kBenchDiameter, kBenchHeight, kBenchOverhang, kBenchPanels, kBenchPoints);
  FlightInputs inputs;
  inputs.payloadMassG = 150;
  inputs.dropHeightM = 300;
  inputs.deploySpeedMS = 20;
  inputs.wind = {5, kDefaultWindHeightM, WindProfile::kPowerLaw};
  inputs.limits.maxLandingEnergyJ = 101.69;
  inputs.limits.maxDriftM = 762;
  inputs.limits.minTimeAloftS = 10;
  inputs.limits.maxTimeAloftS = 200;
  for (auto _ : state) {
    const Descent d = CalcDescent(design, inputs, 17.9);
    const std::vector<TrajectoryPoint> points = Trajectory(d);
    benchmark::DoNotOptimize(points.back().driftM);
  }
}

}  // namespace

BENCHMARK(BM_DescentTrajectoryDriftAndRanges)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SizeCanopy, Rate4MS, SizingTarget{SizingTarget::Kind::kDescentRate, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SizeCanopy, Time8SFrom30M, SizingTarget{SizingTarget::Kind::kDescentTime, 8})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
