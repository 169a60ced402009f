#pragma once

#include <cmath>

// Nearest whole number, a half to the even neighbour. Written out rather than
// left to the floating-point environment's rounding mode.
inline double RoundHalfEven(double v) {
  const double lower = std::floor(v);
  const double diff = v - lower;
  if (diff < 0.5) {
    return lower;
  }
  if (diff > 0.5) {
    return lower + 1;
  }
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}
