// The cutting pattern's files: each format written for the default design and
// for the largest one the checks accept (32767 points).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "design/design_record.h"
#include "engine/generation.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"

namespace {

struct BenchGore {
  explicit BenchGore(int16_t points) {
    NullProgressSink sink;
    // Precision 1 keeps the 32767-point generation short; the pattern's cost
    // depends on the number of points only.
    FixedRunSettings settings("1", 1);
    Generator<NullProgressSink>(record, sink, settings).GenerateParachute(100, 50, 10, 8, points);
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

void BM_WritePatternFile(benchmark::State& state, PatternFormat format, const char* name) {
  const BenchGore gore(static_cast<int16_t>(state.range(0)));
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath(name).toStdString();
  std::string error;
  for (auto _ : state) {
    if (!WritePatternFile(path, format, gore.record, gore.pattern, gore.tiling, gore.info, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["pages"] = static_cast<double>(gore.tiling.tiles.size());
}

BENCHMARK_CAPTURE(BM_WritePatternFile, Pdf, PatternFormat::Pdf, "gore.pdf")
    ->Arg(10)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WritePatternFile, Svg, PatternFormat::Svg, "gore.svg")
    ->Arg(10)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WritePatternFile, Dxf, PatternFormat::Dxf, "gore.dxf")
    ->Arg(10)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The PDF's fonts need a GUI application; no display is needed.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
