#pragma once

namespace kairu::DEFAULT_VALUE {

// Default durations (minutes) and targets of the timer.
inline constexpr int SESSION_DURATION = 25;
inline constexpr int SHORT_REST_DURATION = 5;
inline constexpr int LONG_REST_DURATION = 30;
inline constexpr int DAILY_SESSION_TARGET = 8;
inline constexpr int LONG_REST_AFTER_N_SESSION = 4;
inline constexpr int SNAP_TIMER_MINUTE_ON_DRAG_CHANGE = 5;
inline constexpr int OVERFLOW_DURATION = 10;
inline constexpr int PRESENCE_DURATION = 5;

} // namespace kairu::DEFAULT_VALUE
