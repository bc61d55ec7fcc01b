#pragma once

namespace kairu {

// Which occurrences of a repeating event a change reaches.
enum class CalendarSpan { thisEvent, futureEvents };

} // namespace kairu
