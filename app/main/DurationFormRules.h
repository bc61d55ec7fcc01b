#pragma once

#include "app/model/date/StartAndEndDate.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kairu::DurationFormRules {

// What an hour-and-minute editor's change stands for: a minute that wrapped within its hour (0 to 59 or 59
// to 0) carries into the hour, crossing midnight when it must. Any other change is taken as it is.
QDateTime adjustMacDateIfNeeded(const QDateTime& oldDate, const QDateTime& newDate);

// Whether start and end lie on different days of the user's calendar.
bool isOverflowing(const QDateTime& startDate, const QDateTime& endDate);

// The Now button is offered for a start from today (or from the last three hours of yesterday) whose end
// lies more than two minutes away from now, either way.
bool showNowButton(const QDateTime& startDate, const QDateTime& endDate, const QDateTime& now);

// The interval after the user picked `pickedDay` as the day the session started: the start at its own clock
// time on that day (where the clocks skip that time there, the moment they change), the end as long after it
// as the session lasts. A session across midnight so keeps its shape on the day picked.
StartAndEndDate intervalOnPickedStartDay(QDate pickedDay, const QDateTime& startDate,
                                         const QDateTime& endDate);

// "Started 2 hours ago" for a start before `currentDate`; none otherwise.
std::optional<QString> startedLine(const QDateTime& startDate, const QDateTime& currentDate);

} // namespace kairu::DurationFormRules
