#pragma once

#include <QProgressBar>

// A progress bar with Min, Max and Value as single-precision numbers and Max
// readable, filled in proportion to Value between Min and Max. It never
// fails: a value outside the limits, also after a limit has moved past it,
// is brought within them.
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  void SetMin(float min);
  void SetMax(float max);
  void SetValue(float value);
  float Min() const { return min_; }
  float Max() const { return max_; }
  float Value() const { return value_; }

 private:
  void Refresh();

  float min_ = 0;
  float max_ = 100;
  float value_ = 0;
};
