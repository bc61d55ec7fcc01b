#pragma once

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

// The end to write after the user picked `pickedStart` as the session's day: none while the start stays on
// the end's day and not past it, else the end's clock time (whole seconds) on the picked day, or the end as
// it is when that time does not exist there.
std::optional<QDateTime> endAfterPickingStartDay(const QDateTime& pickedStart, const QDateTime& endDate);

// "Started 2 hours ago" for a start before `currentDate`; none otherwise.
std::optional<QString> startedLine(const QDateTime& startDate, const QDateTime& currentDate);

} // namespace kairu::DurationFormRules
