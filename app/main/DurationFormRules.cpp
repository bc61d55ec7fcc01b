#include "app/main/DurationFormRules.h"

#include "app/model/Localization.h"
#include "app/model/date/RelativeDateTimeFormatter.h"

namespace kairu::DurationFormRules {

namespace {

constexpr qint64 nowButtonMargin = 120;
constexpr qint64 recentStartAllowance = 3 * 3600;

QDateTime movedByHour(const QDateTime& date, int hours)
{
    const QDateTime moved = date.addSecs(qint64(hours) * 3600);
    return moved.isValid() ? moved : date;
}

} // namespace

QDateTime adjustMacDateIfNeeded(const QDateTime& oldDate, const QDateTime& newDate)
{
    const QTime oldTime = oldDate.toLocalTime().time();
    const QTime newTime = newDate.toLocalTime().time();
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
    const bool recentStart = startDate.toLocalTime().date() == today ||
                             startDate.addSecs(recentStartAllowance).toLocalTime().date() == today;
    const qint64 endFromNow = now.secsTo(endDate);
    const bool endAway = endFromNow > nowButtonMargin || endFromNow < -nowButtonMargin;
    return recentStart && endAway;
}

std::optional<QDateTime> endAfterPickingStartDay(const QDateTime& pickedStart, const QDateTime& endDate)
{
    const QDateTime localEnd = endDate.toLocalTime();
    const QDate pickedDay = pickedStart.toLocalTime().date();
    if (pickedDay == localEnd.date() && pickedStart <= endDate)
        return std::nullopt;
    const QTime endTime = localEnd.time();
    const QDateTime moved(pickedDay, QTime(endTime.hour(), endTime.minute(), endTime.second()));
    // A clock time that the day skips (a daylight-saving gap) leaves the end where it is.
    if (!moved.isValid() || moved.time().hour() != endTime.hour() ||
        moved.time().minute() != endTime.minute())
        return endDate;
    return moved;
}

std::optional<QString> startedLine(const QDateTime& startDate, const QDateTime& currentDate)
{
    if (!(startDate < currentDate))
        return std::nullopt;
    return localized(u"$started_leading %@"_qs,
                     RelativeDateTimeFormatter::shared().localizedString(startDate, currentDate));
}

} // namespace kairu::DurationFormRules
