// The cutting pattern's files: each format written for the default design and
// for the largest one the checks accept (32767 points); the pages painted
// one after another for tilings of 68 and 727 pages; the layout's marker of
// 1000 such pieces with the peak memory it takes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <string>

#include "bench/bench_pattern.h"
#include "pattern/fabric_layout.h"
#include "pattern_files/layout_files.h"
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

// A canopy family's whole pattern at its default size (D0 100 cm): the
// piece built, tiled on A4 and written, as velgora-cli pattern --family
// makes it. The argument is the family.
void BM_WriteCanopyPatternFile(benchmark::State& state, PatternFormat format, const char* name) {
  CanopyParameters parameters;
  parameters.family = static_cast<CanopyFamily>(state.range(0));
  state.SetLabel(std::string(FamilyName(parameters.family)));
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath(name).toStdString();
  const ShowMessage ignore = [](const std::string&) {};
  PatternInfo info;
  info.date = "2026-12-31";
  std::string error;
  std::size_t pages = 0;
  for (auto _ : state) {
    const GorePattern pattern = BuildCanopyPattern(parameters, PatternOptions{});
    const std::optional<PatternTiling> tiling = TilePattern(pattern, PaperKind::A4, ignore);
    pages = tiling->tiles.size();
    if (!WritePatternFile(path, format, DesignRecord{}, pattern, *tiling, info, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["pages"] = static_cast<double>(pages);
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

// The fabric layout's marker of 1000 pieces, the most the layout takes, of
// the largest design (32767 points: 65552 cut-line vertices): the file's
// size and the process's peak resident memory, which a marker holding every
// piece's outline took to the whole machine. The pieces stand on a grid, as
// the writers need no layout search.
void BM_WriteLayoutMarker(benchmark::State& state, PatternFormat format) {
  const BenchPattern gore = BenchGore(32767);
  FabricLayout layout;
  layout.rollWidthMm = 1524;
  const double step = gore.pattern.bounds.Width() + gore.pattern.bounds.Height();
  for (int i = 0; i < 1000; ++i) {
    layout.placements.push_back(
        {(i / 4) * step, 500.0 + (i % 4) * 10, 45.0 * (i % 8), i % 2 == 1, i / 4});
  }
  layout.lengthMm = 250 * step;
  std::optional<QByteArray> bytes;
  std::string error;
  for (auto _ : state) {
    bytes = FabricLayoutBytes(format, gore.pattern, layout, gore.info, PaperSize{210, 297}, error);
    if (!bytes) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_mb"] = bytes ? static_cast<double>(bytes->size()) / 1e6 : 0;
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

BENCHMARK_CAPTURE(BM_WriteLayoutMarker, Svg, PatternFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteLayoutMarker, Dxf, PatternFormat::Dxf)->Unit(benchmark::kMillisecond);

// 68, 727 and 1,655 pages of A4, the panels' blank middles left out.
BENCHMARK(BM_PaintPatternPages)->Arg(440)->Arg(4400)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_WriteCanopyPatternFile, Pdf, PatternFormat::Pdf, "piece.pdf")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteCanopyPatternFile, Dxf, PatternFormat::Dxf, "piece.dxf")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond);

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
