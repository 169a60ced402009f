#pragma once

#include <QWidget>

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

  DesignRecord& record_;
  QLabel* lblPoint2_;
  QLabel* lblPercent_;
  ProgressBar* prgPoint_;
  ProgressBar* prgPercent_;
};

// The engine's progress sink in the windowed program: frmProgress, created on
// first use and created anew after a close through its close box.
class ProgressWindowSink final : public ProgressSink {
 public:
  explicit ProgressWindowSink(DesignRecord& record);

  void SetPoints(const int16_t& nPoints) override;
  void Show() override;
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) override;
  void LetEventsRun() override;
  void Hide() override;

  // The window, or null when it does not exist now.
  FrmProgress* Window() { return window_.Existing(); }

 private:
  WindowHolder<FrmProgress> window_;
};
