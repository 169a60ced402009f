#include "design/step_limits.h"

#include <cmath>
#include <cstdint>
#include <limits>

bool StepCountsFit(int16_t points, double precisionFactor) {
  if (!std::isfinite(precisionFactor)) {
    return false;
  }
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  const double stepsPerPoint = std::floor(std::pow(10.0, precisionFactor));
  // Both products are exact in a double: the step count is a whole number
  // below 2^31 and points - 1 below 2^15.
  return stepsPerPoint <= kMax && (static_cast<double>(points) - 1) * stepsPerPoint <= kMax;
}
