#pragma once

namespace kairu {

// The range the month rows' chart values are normalised into.
inline constexpr double NORMALIZED_MIN = 0.1;
inline constexpr double NORMALIZED_MAX = 0.9;
inline constexpr double NORMALIZED_RANGE = NORMALIZED_MAX - NORMALIZED_MIN;

// Maps minX to 0.1 and maxX to 0.9, linearly beyond them. Callers keep maxX above minX.
double scaleBetween(int x, int minX, int maxX);

} // namespace kairu
