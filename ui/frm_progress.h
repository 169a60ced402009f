#pragma once

#include <QWidget>

#include <chrono>
#include <cstdint>

#include "design/design_record.h"
#include "engine/progress_sink.h"
#include "ui/window_system.h"

class QCloseEvent;
class QLabel;
class ProgressBar;

// frmProgress: the point and the percentage of a running generation, each as
// a label and a bar, and Cancel. Its only effect on the design is bCancel.
class FrmProgress : public QWidget {
  Q_OBJECT

 public:
  explicit FrmProgress(DesignRecord& record, QWidget* parent = nullptr);

  // The record whose bCancel Cancel raises from now on.
  void SetRecord(DesignRecord& record) { record_ = &record; }
  // Only the point bar's maximum changes.
  void SetPoints(const int16_t& nPoints);
  // Shows both values, or nothing at all when either is above its bar's
  // maximum.
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Load();
  void Cancel();

  DesignRecord* record_;
  QLabel* lblPoint2_;
  QLabel* lblPercent_;
  ProgressBar* prgPoint_;
  ProgressBar* prgPercent_;
};

// The engine's progress sink in the windowed program: frmProgress, created on
// first use and created anew after a close through its close box.
//
// The engine calls UpdateProgress and LetEventsRun on every step, tens of
// millions of times a second, so both are inline and cost a comparison or a
// countdown when there is nothing to do: a report goes to the window only when
// its values differ from the last report, and pending events are delivered
// only once some milliseconds have passed since they last were, the clock
// being read only every so many calls.
class ProgressWindowSink final : public ProgressSink {
 public:
  explicit ProgressWindowSink(DesignRecord& record);

  // The record being generated, whose bCancel the window's Cancel raises:
  // the one given at first, or another for the runs that follow (a design
  // file's check on a record of its own).
  void SetRecord(DesignRecord& record);

  void SetPoints(const int16_t& nPoints) override;
  void Show() override;
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) override {
    if (nPoint == reportedPoint_ && nPercent == reportedPercent_) {
      return;
    }
    Report(nPoint, nPercent);
  }
  void LetEventsRun() override {
    if (--callsUntilClock_ > 0) {
      return;
    }
    DeliverEventsWhenDue();
  }
  void Hide() override;

  // The window, or null when it does not exist now.
  FrmProgress* Window() { return window_.Existing(); }

 private:
  void Report(int32_t nPoint, int16_t nPercent);
  void DeliverEventsWhenDue();
  // The next report reaches the window and the next let-events call delivers
  // the pending events: after anything that may have changed the window.
  void Refresh();

  DesignRecord* record_;
  WindowHolder<FrmProgress> window_;
  // The last report passed to the window; a repeat of it would change
  // nothing there, whether the window showed it or ignored it.
  int32_t reportedPoint_ = -1;
  int16_t reportedPercent_ = -1;
  int callsUntilClock_ = 1;
  std::chrono::steady_clock::time_point lastDelivery_{};
};
