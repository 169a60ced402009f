#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_design.h"
#include "design/design_record.h"
#include "flight/descent.h"
#include "flight/sizing.h"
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

}  // namespace

BENCHMARK_CAPTURE(BM_SizeCanopy, Rate4MS, SizingTarget{SizingTarget::Kind::kDescentRate, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SizeCanopy, Time8SFrom30M, SizingTarget{SizingTarget::Kind::kDescentTime, 8})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
