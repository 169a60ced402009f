/*
 * Shows how far a running generation has got, and carries the user's wish to stop it back through
 * the record's flag. The sink passes new values by way of Report to the window's labels and bars,
 * and lets Qt handle clicks and repaints in between. SetPoints has to precede a run's reports,
 * since a point above the bar's maximum is dropped. SetPoints, Show and Hide end in Refresh, which
 * makes the sink forget what it last sent.
 */
#include "ui/frm_progress.h"

#include "ui/tooltips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "ui/progress_bar.h"

FrmProgress::FrmProgress(DesignRecord& record, QWidget* parent)
    : QWidget(parent), record_(&record) {
  setObjectName(QStringLiteral("frmProgress"));
  SetFrame(this, Frame::kFixedToolWindow);
  setWindowTitle(tr("Progress"));
  TwipsLayout layout;

  AddLabel(layout, this, "lblGenerating", tr("Generating Parachute ..."), 120, 120, 2775, 255,
           Align::kCentre);
  AddLabel(layout, this, "lblPoint1", tr("Current Point:"), 840, 600, 975, 255);
  lblPoint2_ = AddLabel(layout, this, "lblPoint2", QStringLiteral("1"), 1920, 600, 375, 255);
  prgPoint_ = PlaceControl(layout, new ProgressBar(this), "prgPoint", 120, 840, 2775, 375);
  lblPercent_ = AddLabel(layout, this, "lblPercent", QStringLiteral("0%"), 120, 1320, 2775, 255,
                         Align::kCentre);
  prgPercent_ = PlaceControl(layout, new ProgressBar(this), "prgPercent", 120, 1560, 2775, 375);
  auto* cmdCancel =
      PlaceControl(layout, new QPushButton(tr("&Cancel"), this), "cmdCancel", 720, 2160, 1575, 375);
  connect(cmdCancel, &QPushButton::clicked, this, &FrmProgress::Cancel);
  SetCancelButton(this, cmdCancel);
  layout.Apply(this, QSize(3015, 2655));
  AddTooltips(this, NumberLocale());

  Load();
}

void FrmProgress::Load() {
  // These ranges match the labels' first texts; until SetPoints raises the maximum of 3, a report
  // for point 4 is ignored.
  prgPoint_->SetMin(1);
  prgPoint_->SetMax(3);
  prgPoint_->SetValue(1);
  prgPercent_->SetMin(0);
  prgPercent_->SetMax(100);
  prgPercent_->SetValue(0);
}

void FrmProgress::SetPoints(const int16_t& nPoints) {
  prgPoint_->SetMax(nPoints);
}

void FrmProgress::UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) {
  const double pointMax = prgPoint_->Max();
  const double percentMax = prgPercent_->Max();
  // Both limits are tested before anything changes, so a refused report cannot update half the
  // window. With 25 points, (25, 100) is shown, while (26, 50) leaves the earlier values standing.
  if (pointMax < nPoint || percentMax < nPercent) {
    return;
  }
  lblPoint2_->setText(QString::number(nPoint));
  prgPoint_->SetValue(static_cast<float>(nPoint));
  lblPercent_->setText(QString::number(nPercent) + QLatin1Char('%'));
  prgPercent_->SetValue(nPercent);
}

void FrmProgress::Cancel() {
  record_->bCancel = true;
}

void FrmProgress::closeEvent(QCloseEvent* event) {
  Cancel();
  event->accept();
}

namespace {

// Events are delivered at most this often: a click on Cancel takes effect
// within about this long, and the windows still repaint smoothly.
constexpr std::chrono::milliseconds kDeliveryInterval{10};
// Steps are some tens of nanoseconds, so the clock is read every few
// microseconds: far finer than the interval, and no cost of its own.
constexpr int kCallsPerClockReading = 128;

}  // namespace

ProgressWindowSink::ProgressWindowSink(DesignRecord& record)
    : record_(&record), window_([this] { return new FrmProgress(*record_); }) {}

void ProgressWindowSink::SetRecord(DesignRecord& record) {
  record_ = &record;
  // An existing window keeps its own pointer and must be told; one made later takes record_ as it
  // stands then.
  if (FrmProgress* window = window_.Existing()) {
    window->SetRecord(record);
  }
}

void ProgressWindowSink::SetPoints(const int16_t& nPoints) {
  window_.Get().SetPoints(nPoints);
  Refresh();
}

void ProgressWindowSink::Show() {
  window_.Show();
  Refresh();
}

void ProgressWindowSink::Report(int32_t nPoint, int16_t nPercent) {
  reportedPoint_ = nPoint;
  reportedPercent_ = nPercent;
  window_.Get().UpdateProgress(nPoint, nPercent);
}

void ProgressWindowSink::DeliverEventsWhenDue() {
  // Restarted even when delivery is not yet due; otherwise the countdown would stay below 1 and
  // each call would read the clock.
  callsUntilClock_ = kCallsPerClockReading;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastDelivery_ < kDeliveryInterval) {
    return;
  }
  DeliverPendingEvents();
  // The events may have closed the window; the next report must reach the
  // one that stands now.
  reportedPoint_ = -1;
  // Read afresh, because with the earlier reading, 15 ms spent handling events would already use
  // up the 10 ms interval.
  lastDelivery_ = std::chrono::steady_clock::now();
}

void ProgressWindowSink::Hide() {
  window_.Hide();
  Refresh();
}

void ProgressWindowSink::Refresh() {
  // With -1 stored, any non-negative point counts as new, even at an unchanged percentage. The
  // countdown of 1 reaches 0 on the next LetEventsRun, and the clock's epoch as last delivery
  // makes the interval count as over.
  reportedPoint_ = -1;
  callsUntilClock_ = 1;
  lastDelivery_ = {};
}
