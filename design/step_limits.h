#pragma once

#include <cstdint>

// Whether Tangent Points can count the steps of this design in 32-bit signed
// integers: floor(10^p) and (points - 1) * floor(10^p) must both stay at or
// below 2,147,483,647. A precision that is not a finite number never fits.
bool StepCountsFit(int16_t points, double precisionFactor);
