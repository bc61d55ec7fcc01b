#pragma once

#include "app/analytics/types/DayOfTime.h"

#include <array>

namespace kairu {

// A period's headline figures: focus and break seconds, the sessions ended focused, neutral and distracted,
// and the parts of day most focused and most distracted sessions started in.
struct TotalFocusBreakAndMostActiveDayPayload
{
    double totalFocusSecond = 0;
    double totalBreakSecond = 0;
    std::array<int, 3> totalFocusedNeutralAndDistracted{0, 0, 0};
    DayOfTime mostFocusedDayOfTime = DayOfTime::unknown;
    DayOfTime mostDistractedDayOfTime = DayOfTime::unknown;

    friend bool operator==(const TotalFocusBreakAndMostActiveDayPayload&,
                           const TotalFocusBreakAndMostActiveDayPayload&) = default;
};

} // namespace kairu
