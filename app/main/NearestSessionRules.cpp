/*
 * Decides whether the nearest earlier session is worth offering, words that offer, and works out
 * an interval that starts just after it. The functions are free and keep no state. Time
 * differences are computed in 128 bits, because subtracting two 64-bit millisecond values can
 * overflow, and are narrowed only after a range check.
 */
#include "app/main/NearestSessionRules.h"

#include "app/model/Localization.h"
#include "app/model/date/RelativeDateTimeFormatter.h"

#include <limits>

namespace kairu::NearestSessionRules {

namespace {

using WideMSecs = __int128;

constexpr qint64 nearestMSecPerMinute = 60 * 1000;

// Whole minutes from `from` to `to`, truncated toward zero; none between dates that are not valid.
WideMSecs wholeMinutesBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Incomplete minutes are dropped: 90 seconds give 1, and −90 seconds give −1.
    return (WideMSecs(to.toMSecsSinceEpoch()) - WideMSecs(from.toMSecsSinceEpoch())) / nearestMSecPerMinute;
}

std::optional<QDateTime> movedByMSecs(const QDateTime& date, WideMSecs msecs)
{
    // A sum outside the 64-bit range, or one Qt cannot turn into a valid date, gives no result
    // instead of a wrapped date.
    const WideMSecs moved = WideMSecs(date.toMSecsSinceEpoch()) + msecs;
    if (moved > WideMSecs(std::numeric_limits<qint64>::max()) ||
        moved < WideMSecs(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    const QDateTime result = QDateTime::fromMSecsSinceEpoch(qint64(moved), Qt::LocalTime);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

bool showNearestSessionForm(const std::optional<SessionTaskViewStruct>& nearest, const QDateTime& startDate)
{
    if (!nearest)
        return false;
    // Both dates are brought to local time first, as hour and minute can be compared only within
    // one zone.
    const QDateTime end = nearest->endDate.toLocalTime();
    const QDateTime start = startDate.toLocalTime();
    // The same clock minute an hour apart (the repeated hour of autumn) is not the same minute.
    const bool sameMinute = end.date() == start.date() && end.time().hour() == start.time().hour() &&
                            end.time().minute() == start.time().minute() &&
                            qAbs(WideMSecs(end.toMSecsSinceEpoch()) - WideMSecs(start.toMSecsSinceEpoch())) <
                                nearestMSecPerMinute;
    // An end at 10:30:50 and a start at 10:30:05 hide the form; 10:30:59 and 10:31:00 show it,
    // though only a second apart.
    return !sameMinute;
}

QString relativeDateText(const std::optional<SessionTaskViewStruct>& nearest, const QDateTime& currentDate)
{
    // Without a nearest session the current date is compared with itself.
    return RelativeDateTimeFormatter::shared().localizedString(nearest ? nearest->endDate : currentDate,
                                                               currentDate);
}

QString nearestSessionText(const SessionTaskViewStruct& nearest, const QDateTime& currentDate)
{
    return localized(u"$we_found_closest_session_that_ended_in_relative_date %1$@ %2$@"_qs,
                     nearest.displayedName(), relativeDateText(nearest, currentDate));
}

std::optional<Interval> intervalAfter(const std::optional<SessionTaskViewStruct>& nearest,
                                      const QDateTime& startDate, const QDateTime& endDate)
{
    // Only whole minutes of the length survive. For 09:00:00 to 09:25:40 and a nearest end of
    // 10:00:00, the result is 10:00:01 to 10:25:01.
    const WideMSecs minutes = wholeMinutesBetween(startDate, endDate);
    if (!nearest || !nearest->endDate.isValid())
        return std::nullopt;
    const std::optional<QDateTime> start = movedByMSecs(nearest->endDate, 1000);
    if (!start)
        return std::nullopt;
    const std::optional<QDateTime> end = movedByMSecs(*start, minutes * nearestMSecPerMinute);
    if (!end)
        return std::nullopt;
    return Interval{*start, *end};
}

} // namespace kairu::NearestSessionRules
