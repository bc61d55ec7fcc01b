/*
 * Stateless rules for a form that edits a session's start and end. Days and clock times are
 * compared in local time, while shifts and lengths are counted in elapsed time.
 */
#include "app/main/DurationFormRules.h"

#include "app/model/Localization.h"
#include "app/model/date/ExistingDateTime.h"
#include "app/model/date/RelativeDateTimeFormatter.h"

#include <QTimeZone>

namespace kairu::DurationFormRules {

namespace {

constexpr qint64 nowButtonMargin = 120;
constexpr qint64 recentStartAllowance = 3 * 3600;

// Keeps the given date when the shifted one is not valid.
QDateTime movedByHour(const QDateTime& date, int hours)
{
    const QDateTime moved = date.addSecs(qint64(hours) * 3600);
    return moved.isValid() ? moved : date;
}

} // namespace

// Only the minute moved, so the hour is corrected here: 10:59 to 10:00 becomes 11:00, and 0:00 to
// 0:59 becomes 23:59 of the day before.
QDateTime adjustMacDateIfNeeded(const QDateTime& oldDate, const QDateTime& newDate)
{
    const QTime oldTime = oldDate.toLocalTime().time();
    const QTime newTime = newDate.toLocalTime().time();
    // A changed hour means the carry is already in the new date, or the hour itself was edited.
    if (oldTime.hour() != newTime.hour())
        return newDate;
    if (oldTime.minute() == 0 && newTime.minute() == 59)
        return movedByHour(newDate, -1);
    if (oldTime.minute() == 59 && newTime.minute() == 0)
        return movedByHour(newDate, 1);
    return newDate;
}

bool isOverflowing(const QDateTime& startDate, const QDateTime& endDate)
{
    return startDate.toLocalTime().date() != endDate.toLocalTime().date();
}

bool showNowButton(const QDateTime& startDate, const QDateTime& endDate, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    // A start at 21:30 yesterday plus three hours is 0:30 today and counts; 20:30 gives 23:30 and
    // does not.
    const bool recentStart = startDate.toLocalTime().date() == today ||
                             startDate.addSecs(recentStartAllowance).toLocalTime().date() == today;
    const qint64 endFromNow = now.secsTo(endDate);
    // Exactly 120 seconds either way still counts as now.
    const bool endAway = endFromNow > nowButtonMargin || endFromNow < -nowButtonMargin;
    return recentStart && endAway;
}

StartAndEndDate intervalOnPickedStartDay(QDate pickedDay, const QDateTime& startDate,
                                         const QDateTime& endDate)
{
    const QDateTime localStart = startDate.toLocalTime();
    // Picking the same day again returns both dates untouched.
    if (!pickedDay.isValid() || pickedDay == localStart.date())
        return {startDate, endDate};
    const QDateTime start =
        existingDateTime(pickedDay, localStart.time(), QTimeZone::systemTimeZone()).toLocalTime();
    if (!start.isValid())
        return {startDate, endDate};
    // The end follows the start actually found: 23:30 to 0:15 stays 45 minutes long and ends the
    // day after the picked one.
    return {start, start.addMSecs(startDate.msecsTo(endDate))};
}

std::optional<QString> startedLine(const QDateTime& startDate, const QDateTime& currentDate)
{
    // A start equal to the current date gives no line either.
    if (!(startDate < currentDate))
        return std::nullopt;
    return localized(u"$started_leading %@"_qs,
                     RelativeDateTimeFormatter::shared().localizedString(startDate, currentDate));
}

} // namespace kairu::DurationFormRules
