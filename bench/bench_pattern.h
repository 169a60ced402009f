#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "design/design_record.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "tests/support/design_inputs.h"

// What the pattern benchmarks paint and write: a design generated from its
// inputs, its cutting pattern with the default options tiled on A4, and the
// title block's texts fixed so that every run draws the same.
struct BenchPattern {
  explicit BenchPattern(const DesignInputs& in) {
    GenerateDesign(record, in);
    pattern = BuildPattern(record, PatternOptions{});
    tiling = *TilePattern(pattern, PaperKind::A4, [](const std::string&) {});
    info.algorithmCaption = "Tangent Points (10/99)";
    info.date = "2026-12-23";
  }
  DesignRecord record;
  GorePattern pattern;
  PatternTiling tiling;
  PatternInfo info;
};

// The pattern benchmarks' main. The PDF's fonts and the preview need a Qt
// application of this kind; no display is needed.
template <typename Application>
int RunPatternBenchmarks(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
