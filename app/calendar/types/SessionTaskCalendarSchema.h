#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

struct SessionTaskCalendarSchemaOptional;

// The whole content of an event the app writes.
struct SessionTaskCalendarSchema
{
    QString name;
    QDateTime startDate;
    QDateTime endDate;
    QString notes;
    bool isAllDay = false;
    // None set when absent.
    std::optional<QUrl> url;
    std::optional<QList<StoreAlarm>> alarms;

    SessionTaskCalendarSchemaOptional toOptional() const;
};

// A change of an event: what is present is set, the rest stays. A present alarm list replaces the old one; a
// link cannot be taken away through it.
struct SessionTaskCalendarSchemaOptional
{
    std::optional<QString> name;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> notes;
    std::optional<bool> isAllDay;
    std::optional<QUrl> url;
    std::optional<QList<StoreAlarm>> alarms;

    // `event` with the present fields set.
    StoreEvent appliedTo(StoreEvent event) const;
};

} // namespace kairu
