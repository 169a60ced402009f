#include "ui/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps of the underlying bar, fine enough that every whole point of a long
// run moves it.
constexpr int kSteps = 100000;

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, kSteps);
  setTextVisible(false);
  Refresh();
}

void ProgressBar::SetMin(float min) {
  min_ = min;
  Refresh();
}

void ProgressBar::SetMax(float max) {
  max_ = max;
  Refresh();
}

void ProgressBar::SetValue(float value) {
  value_ = value;
  Refresh();
}

void ProgressBar::Refresh() {
  const float low = std::min(min_, max_);
  const float high = std::max(min_, max_);
  if (!(value_ >= low)) {
    value_ = low;
  }
  value_ = std::min(value_, high);
  double filled = high > low ? (double(value_) - low) / (double(high) - low) : 0.0;
  if (!std::isfinite(filled)) {
    filled = 0;
  }
  const int steps = static_cast<int>(std::lround(filled * kSteps));
  if (steps == value()) {
    return;
  }
  // QProgressBar::setValue paints the bar on the spot, in the middle of the
  // run that reports to it; under X that left the bar showing one line of its
  // fill. Painted with its window instead, at the next delivery of events,
  // it shows its whole fill.
  setUpdatesEnabled(false);
  setValue(steps);
  setUpdatesEnabled(true);
}
