#pragma once

#include <cmath>
#include <cstdint>

#include "design/constants.h"
#include "design/rounding.h"
#include "engine/profile_run.h"

namespace angle_repetition_detail {

// 200 * angle / pi, rounded, a half to even. The window ignores percentages
// above 100 anyway; clamping keeps a long coarse sweep (beyond about 514
// radians) inside the 16-bit argument.
inline int16_t SweepPercent(double angle) {
  const double percent = RoundHalfEven(200 * angle / kPi);
  return percent <= 32767 ? static_cast<int16_t>(percent) : int16_t{32767};
}

// SweepPercent for an angle that only grows. The percentage changes a hundred
// times in a sweep of millions of steps, so it is computed afresh only once
// the angle comes within a part in 10^9 of the next half percent, where the
// rounding may change; below that bound the computed quotient cannot reach
// the half. The answers are SweepPercent's to the bit.
class RisingSweepPercent {
 public:
  int16_t At(double angle) {
    if (angle < recomputeFrom_) {
      return percent_;
    }
    percent_ = SweepPercent(angle);
    recomputeFrom_ = (percent_ + 0.5) * kPi / 200 * (1 - 1e-9);
    return percent_;
  }

 private:
  int16_t percent_ = 0;
  double recomputeFrom_ = -1;
};

}  // namespace angle_repetition_detail

// Sweeps the ellipse's parameter angle up from the rim and takes each point at
// the first angle whose chord to the previous point reaches L / (n - 1).
template <typename Sink>
void RunAngleRepetition(ProfileRun<Sink>& run) {
  DesignRecord& rec = run.record;
  const double r = rec.dRadius;
  const double h = rec.dHeight;
  const int32_t n = rec.nPoints;
  // The same quotient for every test; kept out of the loop because the
  // compiler cannot know that a let-events call leaves the record's length be.
  const double spacing = rec.dPanelLength / (n - 1);
  double angle = 0;
  angle_repetition_detail::RisingSweepPercent percent;
  for (int32_t point = 1; point <= n - 1; ++point) {
    double distance = 0;
    while (spacing > distance) {
      run.sink.UpdateProgress(point, percent.At(angle));
      angle = angle + run.angleStep;
      const double dx = run.x - r * std::cos(angle);
      const double dy = h * std::sin(angle) - run.y;
      distance = std::sqrt(dx * dx + dy * dy);
      run.sink.LetEventsRun();
      if (rec.bCancel) {
        return;
      }
    }
    rec.dPointArrayX[point] = r * std::cos(angle);
    rec.dPointArrayY[point] = h * std::sin(angle);
    run.x = rec.dPointArrayX[point];
    run.y = rec.dPointArrayY[point];
  }
  rec.dPercentError = (std::fabs(run.x) / r + std::fabs(run.y - h) / h) * 50;
}
