// The cutting pattern's files: each format written for the default design and
// for the largest one the checks accept (32767 points); and the pages painted
// one after another for tilings of about 100 and 10,000 pages.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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
  // The main window's default canopy, its proportions kept at `diameter` cm.
  explicit BenchGore(int16_t points, double diameter = 100) {
    NullProgressSink sink;
    // Precision 1 keeps the 32767-point generation short; the pattern's cost
    // depends on the number of points only.
    FixedRunSettings settings("1", 1);
    Generator<NullProgressSink>(record, sink, settings)
        .GenerateParachute(diameter, diameter / 2, diameter / 10, 8, points);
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

// Every page of the tiling painted at 1 pixel a millimetre, as the PDF and
// the printer paint them one after another: the cost of a page should not
// grow with the page count. The argument is the canopy's diameter in cm.
void BM_PaintPatternPages(benchmark::State& state) {
  const BenchGore gore(10, static_cast<double>(state.range(0)));
  const int pages = static_cast<int>(gore.tiling.tiles.size());
  QImage sheet(static_cast<int>(gore.tiling.pageWidthMm),
               static_cast<int>(gore.tiling.pageHeightMm), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&sheet);
    for (int page = 0; page < pages; ++page) {
      sheet.fill(Qt::white);
      PaintPatternPage(painter, gore.record, gore.pattern, gore.tiling, page, gore.info);
    }
  }
  state.counters["pages"] = pages;
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// About 100 and 10,000 pages of A4.
BENCHMARK(BM_PaintPatternPages)->Arg(440)->Arg(4400)->Unit(benchmark::kMillisecond);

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
