#pragma once

#include "app/model/session/SessionTaskViewStruct.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kairu::NearestSessionRules {

// The row has something to offer when a record was found and its end lies in another minute of the user's
// calendar than the form's start; a start right behind it needs no offer.
bool showNearestSessionForm(const std::optional<SessionTaskViewStruct>& nearest, const QDateTime& startDate);

// "25 minutes ago": the record's end (or `currentDate` itself without a record) worded against
// `currentDate`.
QString relativeDateText(const std::optional<SessionTaskViewStruct>& nearest, const QDateTime& currentDate);

// The offer's sentence: the record's displayed name as it is, then how long before `currentDate` it ended.
QString nearestSessionText(const SessionTaskViewStruct& nearest, const QDateTime& currentDate);

struct Interval
{
    QDateTime startDate;
    QDateTime endDate;

    friend bool operator==(const Interval&, const Interval&) = default;
};

// The form's interval moved to begin one second after the record's end, keeping its length in whole minutes
// (seconds dropped); none without a record or when a date falls outside what a date can hold.
std::optional<Interval> intervalAfter(const std::optional<SessionTaskViewStruct>& nearest,
                                      const QDateTime& startDate, const QDateTime& endDate);

} // namespace kairu::NearestSessionRules
