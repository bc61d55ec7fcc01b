#pragma once

namespace kairu {

// What the overflow reminders are armed for.
enum class OverflowTimerVariant { session_end, session_paused, rest_end };

} // namespace kairu
