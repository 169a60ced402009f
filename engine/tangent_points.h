#pragma once

#include <cmath>
#include <cstdint>

#include "design/rounding.h"
#include "engine/profile_run.h"

// Walks down the profile from the apex in (n - 1) * floor(10^p) equal steps
// along the tangent and records a point after every floor(10^p) steps. The
// driver has made sure that both counts fit in 32 bits.
template <typename Sink>
void RunTangentPoints(ProfileRun<Sink>& run) {
  DesignRecord& rec = run.record;
  const double r = rec.dRadius;
  const double h = rec.dHeight;
  const int32_t n = rec.nPoints;
  const int32_t stepsPerPoint =
      static_cast<int32_t>(std::floor(std::pow(10.0, rec.dPrecisionFactor)));
  const int32_t totalSteps = (n - 1) * stepsPerPoint;
  const double ds = rec.dPanelLength / totalSteps;

  int32_t point = 1;
  double x = 0;
  for (int32_t i = 1; i <= totalSteps; ++i) {
    const int16_t percent = static_cast<int16_t>(RoundHalfEven(100.0 * i / totalSteps));
    run.sink.UpdateProgress(point, percent);
    // Past the rim the slope has no value: the walk stands still there.
    const double q = 1 - x * x / (r * r);
    if (q > 0) {
      const double m = x * h / (r * r * std::sqrt(q));
      x = x + ds / std::sqrt(m * m + 1);
    }
    if (i % stepsPerPoint == 0) {
      const int32_t j = n - point - 1;
      rec.dPointArrayX[j] = x;
      const double below = 1 - x * x / (r * r);
      if (below >= 0) {
        rec.dPointArrayY[j] = h * std::sqrt(below);
      }
      point = point + 1;
    }
    run.sink.LetEventsRun();
    if (rec.bCancel) {
      return;
    }
  }
  rec.dPercentError = std::fabs(x - r) * 100 / r;
}
