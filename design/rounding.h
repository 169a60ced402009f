#pragma once

#include <cmath>

// Nearest whole number, a half to the even neighbour. Adding and taking away
// 2^52 leaves no fraction bits, so the addition itself rounds, and under the
// default rounding mode it rounds ties to even; this costs two additions where
// std::nearbyint is a library call on baseline x86-64. Every double of at
// least 2^52 in magnitude is already whole.
inline double RoundHalfEven(double v) {
  constexpr double kTwo52 = 4503599627370496.0;
  const double magnitude = std::fabs(v);
  if (!(magnitude < kTwo52)) {
    return v;
  }
  return std::copysign((magnitude + kTwo52) - kTwo52, v);
}
