// One repaint of the Cutting Pattern window's preview: the part of the sheets
// a viewport shows, at several zooms, for tilings from a dozen pages to the
// largest design the checks accept. Each should take well under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_pattern.h"
#include "pattern_files/pattern_files.h"
#include "ui/pattern_preview.h"

namespace {

// 0: the default design (10 pages of A4); 1: 15 m across (241, the blank
// middle left out); 2: 45 m across (739); 3: the largest the checks accept,
// 100 m across on three panels (4,174); 4: the most points, 1000 gores of
// 32767.
const BenchPattern& Gore(int which) {
  static std::map<int, std::unique_ptr<BenchPattern>> gores;
  std::unique_ptr<BenchPattern>& gore = gores[which];
  if (!gore) {
    DesignInputs in;
    if (which == 1) {
      in.diameter = 1500;
      in.height = 750;
      in.overhang = 150;
    } else if (which == 2) {
      in.diameter = 4500;
      in.height = 2250;
      in.overhang = 450;
    } else if (which == 3) {
      in.diameter = 10000;
      in.height = 10000;
      in.overhang = 5000;
      in.panels = 3;
      in.points = 200;
      in.precision = std::string(1, '1');  // not "1": GCC 12 warns falsely about it
    } else if (which == 4) {
      in.panels = 1000;
      in.points = 32767;
      in.overhang = 0;
    }
    gore = std::make_unique<BenchPattern>(in);
  }
  return *gore;
}

// range(0): the design; range(1): pixels per millimetre in hundredths, 0 for
// the fitted view. The view is scrolled to the middle of the sheets.
void BM_PreviewRepaint(benchmark::State& state) {
  const BenchPattern& gore = Gore(static_cast<int>(state.range(0)));
  PatternPreview preview;
  preview.resize(1200, 900);
  preview.show();
  preview.SetPages(gore.tiling, [&gore](QPainter& painter, int page) {
    PaintPatternPage(painter, gore.record, gore.pattern, gore.tiling, page, gore.info);
  });
  if (state.range(1) > 0) {
    preview.ZoomTo(static_cast<double>(state.range(1)) / 100);
  }
  QCoreApplication::processEvents();
  preview.horizontalScrollBar()->setValue(preview.horizontalScrollBar()->maximum() / 2);
  preview.verticalScrollBar()->setValue(preview.verticalScrollBar()->maximum() / 2);
  QCoreApplication::processEvents();
  QWidget* canvas = preview.widget();
  const QRect shown = canvas->visibleRegion().boundingRect();
  QImage image(shown.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    canvas->render(&image, QPoint(), QRegion(shown), QWidget::DrawWindowBackground);
  }
  state.counters["pages"] = static_cast<double>(gore.tiling.tiles.size());
  state.counters["zoom"] = preview.Zoom();
  state.counters["painted"] = preview.PagesDrawn();
}

}  // namespace

BENCHMARK(BM_PreviewRepaint)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 5, 20, 38, 40, 100, 400, 4000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRepaint)->ArgsProduct({{4}, {0, 100, 400}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunPatternBenchmarks<QApplication>(argc, argv);
}
