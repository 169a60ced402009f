#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "bench_design.h"
#include "design/design_record.h"
#include "engine/generation.h"
#include "generation_timing.h"
#include "sysinfo/process.h"
#include "tests/support/memory_registry.h"
#include "ui/frm_main.h"
#include "ui/frm_progress.h"

namespace {

using Clock = std::chrono::steady_clock;

// GenerateParachute through the real progress window: to compare with the
// sink that does nothing of the engine benchmark.
void BM_GenerateWithProgressWindow(benchmark::State& state, int algorithm) {
  DesignRecord record;
  ProgressWindowSink sink(record);
  TimeGeneration(state, record, sink, algorithm);
}

// The same with the progress window's sink known to the generator only as a
// ProgressSink: two virtual calls on every step.
void BM_GenerateWithProgressWindowVirtualSink(benchmark::State& state, int algorithm) {
  DesignRecord record;
  ProgressWindowSink sink(record);
  TimeGeneration(state, record, Opaque(sink), algorithm);
}

// From a click on Cancel, posted from another thread as the window system
// would queue it, to GenerateParachute's return, during a precision-8 run.
void BM_CancelLatency(benchmark::State& state) {
  DesignRecord record;
  ProgressWindowSink sink(record);
  FixedRunSettings settings("8", kTangentPoints);
  Generator<ProgressWindowSink> generator(record, sink, settings);
  sink.SetPoints(kBenchPoints);
  QPushButton* cancel = sink.Window()->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
  // The click lands at a different moment of the delivery interval in each
  // repetition, as a person's click would.
  static int repetition = 0;
  const auto delay = std::chrono::microseconds(30000 + 730 * (repetition++ % 15));
  for (auto _ : state) {
    Clock::time_point clicked;
    std::thread clicker([&] {
      std::this_thread::sleep_for(delay);
      clicked = Clock::now();
      QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
    });
    generator.GenerateParachute(kBenchDiameter, kBenchHeight, kBenchOverhang, kBenchPanels,
                                kBenchPoints);
    const Clock::time_point returned = Clock::now();
    clicker.join();
    if (!record.bCancel) {
      state.SkipWithError("the run was not cancelled");
      break;
    }
    sink.Hide();
    state.SetIterationTime(std::chrono::duration<double>(returned - clicked).count());
  }
}

// The default design from a click on Generate to the results window shown and
// painted, through the main window as a user drives it.
void BM_GenerateDefaultDesign(benchmark::State& state) {
  MemoryRegistry registry;
  std::unique_ptr<ProcessLauncher> launcher = MakeSystemProcessLauncher();
  FrmMain frmMain(
      registry, *launcher, [](const std::string&) {}, [] {});
  frmMain.show();
  QCoreApplication::processEvents();
  QPushButton* generate = frmMain.findChild<QPushButton*>(QStringLiteral("cmdGenerate"));
  for (auto _ : state) {
    generate->click();
    QCoreApplication::processEvents();
    if (frmMain.Results() == nullptr || !frmMain.Results()->isVisible()) {
      state.SkipWithError("the results window is not shown");
      break;
    }
  }
}

// Opening a design file of the default canopy at the precision of the
// argument, through the main window as File > Open does, to its results
// shown: the file's check and the design shown are one generation.
void BM_OpenDesignFile(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("bench.velgora"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    state.SkipWithError("the design file cannot be written");
    return;
  }
  file.write(
      QStringLiteral(R"({"format": "velgora-design", "version": 1, "design": {"precision": %1}})")
          .arg(state.range(0))
          .toUtf8());
  file.close();
  MemoryRegistry registry;
  std::unique_ptr<ProcessLauncher> launcher = MakeSystemProcessLauncher();
  FrmMain frmMain(
      registry, *launcher, [&state](const std::string& m) { state.SkipWithError(m.c_str()); },
      [] {});
  frmMain.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (!frmMain.OpenDesign(path)) {
      state.SkipWithError("the design file was not opened");
      break;
    }
    QCoreApplication::processEvents();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_GenerateWithProgressWindow, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithProgressWindow, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithProgressWindowVirtualSink, TangentPoints, kTangentPoints)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateWithProgressWindowVirtualSink, AngleRepetition, kAngleRepetition)
    ->Arg(6)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelLatency)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDefaultDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDesignFile)->Arg(6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
