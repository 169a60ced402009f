// How long the Cutting Pattern window keeps its thread from answering after
// each kind of change the user makes, on the largest design the checks
// accept (1000 gores of 32767 points): from the key or the choice until a
// zero-timer posted after it fires, paints included. Each should stay under
// 50 ms whatever the work the change starts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "design/design_record.h"
#include "tests/support/design_inputs.h"
#include "ui/frm_pattern.h"

namespace {

// What the change does: type into a field and press Return, or choose an
// item of a list.
struct Change {
  const char* name;
  const char* control;
  // Two values taken in turn, so that every iteration changes something.
  std::array<const char*, 2> texts;
  std::array<int, 2> items;
};

const Change kChanges[] = {
    {"roll width typed", "txtRollWidth", {"150", "152.4"}, {}},
    {"grain chosen", "cboGrain", {}, {2, 0}},
    {"gap typed", "txtGap", {"2", "0"}, {}},
    {"seam allowance typed", "txtSeamAllowance", {"1.5", "1"}, {}},
    {"hem allowance typed", "txtHemAllowance", {"3", "2"}, {}},
    {"vent allowance typed", "txtVentAllowance", {"1.5", "1"}, {}},
    {"paper chosen", "cboPaper", {}, {1, 0}},
    {"units chosen", "cboUnits", {}, {1, 0}},
};

struct LargestDesign {
  LargestDesign() {
    DesignInputs in;
    in.panels = 1000;
    in.points = 32767;
    in.overhang = 0;  // a thousand gores take no overhang
    GenerateDesign(record, in);
  }
  DesignRecord record;
};

const DesignRecord& Largest() {
  static const LargestDesign design;
  return design.record;
}

// The milliseconds from the start of `change` until the window's thread has
// handled it and what it posted, bounded by two minutes.
template <typename F>
double AnswerMs(F&& change) {
  QElapsedTimer timer;
  timer.start();
  change();
  double answered = -1;
  QTimer::singleShot(0, [&] { answered = static_cast<double>(timer.nsecsElapsed()) / 1e6; });
  const QDeadlineTimer deadline(120000);
  while (answered < 0 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  return answered;
}

// range(0): the change; range(1): the tab in front, 0 for the pages, 1 for
// the fabric layout.
void BM_PatternWindowAnswer(benchmark::State& state) {
  const Change& change = kChanges[state.range(0)];
  state.SetLabel(change.name);
  // Every case from the defaults.
  QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle),
            QString::fromLatin1(kApplicationTitle))
      .clear();
  FrmPattern frm(
      Largest(), [] { return std::string("Tangent Points (10/99)"); }, NumberLocale{},
      [](const std::string&) {}, PatternDialogs{}, nullptr);
  frm.Open(false);
  // The pattern of the design made, as it is by the time the user types.
  frm.Pattern();
  frm.findChild<QTabWidget*>(QStringLiteral("tabViews"))
      ->setCurrentIndex(static_cast<int>(state.range(1)));
  QCoreApplication::processEvents();
  auto* field = frm.findChild<QLineEdit*>(QString::fromLatin1(change.control));
  auto* list = frm.findChild<QComboBox*>(QString::fromLatin1(change.control));
  if (field != nullptr) {
    field->setFocus();
  }
  std::size_t turn = 0;
  for (auto _ : state) {
    const std::size_t which = turn++ % 2;
    double ms = 0;
    if (field != nullptr) {
      field->selectAll();
      for (const char* c = change.texts[which]; *c != 0; ++c) {
        ms = std::max(ms, AnswerMs([&] { QTest::keyClick(field, *c); }));
      }
      ms = std::max(ms, AnswerMs([&] { QTest::keyClick(field, Qt::Key_Return); }));
    } else {
      ms = AnswerMs([&] {
        list->setCurrentIndex(change.items[which]);
        emit list->activated(change.items[which]);
      });
    }
    if (ms < 0) {
      state.SkipWithError("the window did not answer within two minutes");
      break;
    }
    state.SetIterationTime(ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_PatternWindowAnswer)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  // A profile of its own, so that every run starts from the defaults.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
