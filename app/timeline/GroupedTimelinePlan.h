#pragma once

#include "app/model/session/SessionTaskSelection.h"
#include "app/timeline/DottedRangeShape.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One day of the date-grouped timeline with the connectors around it.
struct TimelineDayPlan
{
    QString key;
    // Midnight at the start of the day, or the moment the plan was made when the key is unreadable.
    QDateTime day;
    // Before the newest day, while the period has ended; after a day when days are missing before the next
    // one; after the oldest day, back to the period's start.
    std::optional<DottedRangeShape> leading;
    std::optional<DottedRangeShape> gap;
    std::optional<DottedRangeShape> trailing;
};

// What the date-grouped timeline shows, top to bottom: an empty period's connector, or the days newest first.
struct GroupedTimelinePlan
{
    std::optional<DottedRangeShape> emptyPeriod;
    QList<TimelineDayPlan> days;
};

namespace groupedtimeline {

// Latest start first, then latest end; sessions equal in both keep their input order.
QList<SessionTaskStruct> sortSessions(const SessionTaskSelection& sessions);
// The sessions sorted, then by day key, each day's list in the sorted order.
QHash<QString, QList<SessionTaskStruct>> groupSessions(const SessionTaskSelection& sessions);
// The day keys, newest first: the greatest text first.
QStringList orderedKeys(const QHash<QString, QList<SessionTaskStruct>>& data);
// A key read back as the midnight that starts its day; `now` when it reads as no day.
QDateTime dayOfKey(const QString& key, const QDateTime& now);
// Whole days from `from` to `to` in the local calendar: the most days that can be added to `from` without
// passing `to` (negative when `to` comes first); none when either date is unknown.
std::optional<int> wholeDaysBetween(const QDateTime& from, const QDateTime& to);
// The whole days of the period; 1 when they cannot be counted.
int fullDayDiff(const QDateTime& firstDate, const QDateTime& lastDate);
// The days and connectors of the grouped sessions, as of `now`.
GroupedTimelinePlan plan(const QHash<QString, QList<SessionTaskStruct>>& data,
                         const std::optional<QDateTime>& firstDate, const std::optional<QDateTime>& lastDate,
                         const QDateTime& now);

} // namespace groupedtimeline

} // namespace kairu
