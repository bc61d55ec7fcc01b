#include "app/analytics/FocusBreakTally.h"

#include "app/analytics/DaySums.h"

namespace kairu {

namespace {

DayOfTime mostFrequent(const std::array<qint64, 5>& tally)
{
    // Visited in descending order of the parts' stored texts, so that order settles ties.
    static constexpr std::array<DayOfTime, 4> order{DayOfTime::noon, DayOfTime::morning, DayOfTime::midnight,
                                                    DayOfTime::night};
    DayOfTime chosen = DayOfTime::unknown;
    for (const DayOfTime part : order) {
        if (tally[size_t(part)] > tally[size_t(chosen)])
            chosen = part;
    }
    return chosen;
}

} // namespace

void FocusBreakTally::add(const DayPieceSum& sum)
{
    switch (sum.type) {
    case SessionTaskType::rest:
        // Less the pauses inside, as the break's category row counts it.
        m_breakMilliseconds += sum.millisecondsMinusPause;
        break;
    case SessionTaskType::pause:
        break;
    case SessionTaskType::fullFocus:
        m_focusMilliseconds += sum.millisecondsMinusPause;
        m_counts[0] += sum.sessionCount;
        m_focused[size_t(sum.dayOfTime)] += sum.sessionCount;
        break;
    case SessionTaskType::partialFocus:
        m_focusMilliseconds += sum.millisecondsMinusPause;
        m_counts[1] += sum.sessionCount;
        break;
    case SessionTaskType::endEarly:
        m_focusMilliseconds += sum.millisecondsMinusPause;
        m_counts[2] += sum.sessionCount;
        m_distracted[size_t(sum.dayOfTime)] += sum.sessionCount;
        break;
    }
}

TotalFocusBreakAndMostActiveDayPayload FocusBreakTally::payload() const
{
    // Sums without parts of day tally under unknown, which no part then beats.
    TotalFocusBreakAndMostActiveDayPayload payload;
    payload.totalFocusSecond = millisecondsToSeconds(m_focusMilliseconds);
    payload.totalBreakSecond = millisecondsToSeconds(m_breakMilliseconds);
    payload.totalFocusedNeutralAndDistracted = {int(m_counts[0]), int(m_counts[1]), int(m_counts[2])};
    payload.mostFocusedDayOfTime = mostFrequent(m_focused);
    payload.mostDistractedDayOfTime = mostFrequent(m_distracted);
    return payload;
}

} // namespace kairu
