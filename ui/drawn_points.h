#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The points a drawing may read: nPoints, but never beyond the arrays, which
// a record that was never generated into does not fill.
inline int16_t DrawnPoints(int16_t nPoints, const std::vector<double>& x,
                           const std::vector<double>& y) {
  const auto available = static_cast<int16_t>(std::min<std::size_t>({x.size(), y.size(), 32767}));
  return std::min(nPoints, available);
}
