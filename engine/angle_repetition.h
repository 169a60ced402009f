#pragma once

#include <cmath>
#include <cstdint>

#include "design/constants.h"
#include "design/rounding.h"
#include "engine/profile_run.h"

namespace angle_repetition_detail {

// The window ignores percentages above 100 anyway; clamping keeps a long
// coarse sweep (beyond about 514 radians) inside the 16-bit argument.
inline int16_t SweepPercent(double angle) {
  const double percent = RoundHalfEven(200 * angle / kPi);
  return percent <= 32767 ? static_cast<int16_t>(percent) : int16_t{32767};
}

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
  for (int32_t point = 1; point <= n - 1; ++point) {
    double distance = 0;
    while (spacing > distance) {
      run.sink.UpdateProgress(point, angle_repetition_detail::SweepPercent(angle));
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
