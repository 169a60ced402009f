// The cutting pattern's files: each format written for the default design and
// for the largest one the checks accept (32767 points); and the pages painted
// one after another for tilings of 68 and 727 pages.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "bench/bench_pattern.h"
#include "pattern_files/pattern_files.h"

namespace {

// The main window's default canopy, its proportions kept at `diameter` cm.
// Precision 1 keeps the 32767-point generation short; the pattern's cost
// depends on the number of points only.
BenchPattern BenchGore(int16_t points, double diameter = 100) {
  DesignInputs in;
  in.diameter = diameter;
  in.height = diameter / 2;
  in.overhang = diameter / 10;
  in.points = points;
  in.precision = std::string(1, '1');  // not "1": GCC 12 warns falsely about it
  return BenchPattern(in);
}

void BM_WritePatternFile(benchmark::State& state, PatternFormat format, const char* name) {
  const BenchPattern gore = BenchGore(static_cast<int16_t>(state.range(0)));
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
  const BenchPattern gore = BenchGore(10, static_cast<double>(state.range(0)));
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

// 68, 727 and 1,655 pages of A4, the panels' blank middles left out.
BENCHMARK(BM_PaintPatternPages)->Arg(440)->Arg(4400)->Arg(10000)->Unit(benchmark::kMillisecond);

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
  return RunPatternBenchmarks<QGuiApplication>(argc, argv);
}
