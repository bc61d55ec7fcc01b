/*
 * Works out from the entry dates, the reload policy and the current time which entry to draw,
 * whether to renew first, and when to wake next. It keeps no state, so the host can ask again at
 * each wake.
 */
#include "platform/widgetkit/TimelineSchedule.h"

namespace kairu {

namespace {

std::optional<QDateTime> renewalDate(const QList<QDateTime>& entryDates, const TimelineReloadPolicy& policy)
{
    switch (policy.kind) {
    case TimelineReloadPolicy::Kind::atEnd:
        if (entryDates.isEmpty())
            return std::nullopt;
        return *std::max_element(entryDates.begin(), entryDates.end());
    case TimelineReloadPolicy::Kind::after:
        return policy.date.isValid() ? std::optional(policy.date) : std::nullopt;
    case TimelineReloadPolicy::Kind::never:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

TimelineSchedule timelineSchedule(const QList<QDateTime>& entryDates, const TimelineReloadPolicy& policy,
                                  const QDateTime& now)
{
    TimelineSchedule schedule;
    std::optional<QDateTime> nextEntry;
    if (!entryDates.isEmpty())
        schedule.entryIndex = 0;
    // With entries at 10:00, 11:00 and 12:00 and `now` 11:30, index 1 is drawn and 12:00 is next.
    // Under `atEnd` the renewal is also 12:00, and at that time `renewNow` is set.
    for (qsizetype i = 1; i < entryDates.size(); ++i) {
        if (entryDates[i] <= now)
            schedule.entryIndex = i;
        else if (!nextEntry || entryDates[i] < *nextEntry)
            nextEntry = entryDates[i];
    }
    const std::optional<QDateTime> renewal = renewalDate(entryDates, policy);
    if (renewal && *renewal <= now) {
        // `nextWake` stays empty, as the new timeline brings its own.
        schedule.renewNow = true;
        return schedule;
    }
    schedule.nextWake = nextEntry;
    if (renewal && (!schedule.nextWake || *renewal <= *schedule.nextWake))
        schedule.nextWake = renewal;
    return schedule;
}

} // namespace kairu
