#pragma once

#include "app/analytics/types/TotalFocusBreakAndMostActiveDayPayload.h"

#include <QtGlobal>
#include <array>

namespace kairu {

struct DayPieceSum;

// The headline figures of `getTotalFocusBreakAndMostActiveDay`, added up sum by sum, so a caller already
// walking a period's sums for other figures reads each from memory once.
class FocusBreakTally
{
public:
    void add(const DayPieceSum& sum);
    TotalFocusBreakAndMostActiveDayPayload payload() const;

private:
    // Sessions per part of day, indexed by the enumeration's value.
    using Tally = std::array<qint64, 5>;

    qint64 m_focusMilliseconds = 0;
    qint64 m_breakMilliseconds = 0;
    std::array<qint64, 3> m_counts{0, 0, 0};
    Tally m_focused{};
    Tally m_distracted{};
};

} // namespace kairu
