#pragma once

// The program's pi is this 15-digit value everywhere, not the full-precision
// one: results are specified to the bit with it.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
