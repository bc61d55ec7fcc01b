#include "app/timeline/GroupedTimelinePlan.h"

#include "app/analytics/types/GroupTaskByStartDate.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kairu::groupedtimeline {

namespace {

// The positions of the sessions latest first, with their starts: sorted by their instants, taken once.
struct SortedOrder
{
    std::vector<qsizetype> order;
    std::vector<qint64> starts;
};

// The positions are places in the selection's list.
SortedOrder sortedOrder(const SessionTaskSelection& sessions)
{
    struct Key
    {
        qint64 start;
        qint64 end;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(sessions.size()));
    for (qsizetype i = 0; i < sessions.size(); ++i)
        keys.push_back({sessions[i].startDate.toMSecsSinceEpoch(), sessions[i].endDate.toMSecsSinceEpoch(),
                        sessions.indexInList(i)});
    const auto later = [](const Key& a, const Key& b) {
        return a.start != b.start ? a.start > b.start : a.end > b.end;
    };
    // Lists mostly come in time order (the store's) or latest first already: one pass tells, and spares the
    // sort. Only a strictly rising list is reversed, as equal pairs keep their input order.
    const bool latestFirst = std::is_sorted(keys.begin(), keys.end(), later);
    const bool rising =
        !latestFirst && std::adjacent_find(keys.begin(), keys.end(), [&later](const Key& a, const Key& b) {
                            return !later(b, a);
                        }) == keys.end();
    if (rising)
        std::reverse(keys.begin(), keys.end());
    else if (!latestFirst)
        std::stable_sort(keys.begin(), keys.end(), later);
    SortedOrder sorted;
    sorted.order.reserve(keys.size());
    sorted.starts.reserve(keys.size());
    for (const Key& key : keys) {
        sorted.order.push_back(key.index);
        sorted.starts.push_back(key.start);
    }
    return sorted;
}

} // namespace

QList<SessionTaskStruct> sortSessions(const SessionTaskSelection& sessions)
{
    QList<SessionTaskStruct> sorted;
    sorted.reserve(sessions.size());
    for (const qsizetype index : sortedOrder(sessions).order)
        sorted.append(sessions.list()[index]);
    return sorted;
}

QHash<QString, QList<SessionTaskStruct>> groupSessions(const SessionTaskSelection& sessions)
{
    const SortedOrder sorted = sortedOrder(sessions);
    return groupTaskByStartDate(sessions.list(), sorted.order, sorted.starts);
}

QStringList orderedKeys(const QHash<QString, QList<SessionTaskStruct>>& data)
{
    QStringList keys = data.keys();
    std::sort(keys.begin(), keys.end(), std::greater<>());
    return keys;
}

namespace {

// A key as the grouping writes it, "yyyy/MM/dd" in digits, read without parsing the format for each day; any
// other text is left to the full parser.
QDate canonicalKeyDate(QStringView key)
{
    if (key.size() != 10 || key[4] != u'/' || key[7] != u'/')
        return {};
    const auto number = [key](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            if (key[i] < u'0' || key[i] > u'9')
                return -1;
            value = value * 10 + (key[i].unicode() - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

QDateTime dayOfKey(const QString& key, const QDateTime& now)
{
    QDate date = canonicalKeyDate(key);
    if (!date.isValid())
        date = QDate::fromString(key, QStringLiteral("yyyy/MM/dd"));
    const QDateTime midnight = date.startOfDay();
    return midnight.isValid() ? midnight : now;
}

std::optional<int> wholeDaysBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    const qint64 calendarDays = start.date().daysTo(end.date());
    if (calendarDays > std::numeric_limits<int>::max() || calendarDays < std::numeric_limits<int>::min())
        return std::nullopt;
    int days = int(calendarDays);
    // Adding days keeps the wall-clock time, so a day of 23 or 25 hours still counts as one.
    const QDateTime reached = start.addDays(days);
    if (days > 0 && reached > end)
        --days;
    else if (days < 0 && reached < end)
        ++days;
    return days;
}

int fullDayDiff(const QDateTime& firstDate, const QDateTime& lastDate)
{
    return wholeDaysBetween(firstDate, lastDate).value_or(1);
}

GroupedTimelinePlan plan(const QHash<QString, QList<SessionTaskStruct>>& data,
                         const std::optional<QDateTime>& firstDate, const std::optional<QDateTime>& lastDate,
                         const QDateTime& now)
{
    using Variant = DottedRangeShape::Variant;
    const auto narrow = [](Variant type, int count) {
        return DottedRangeShape{type, DottedRangeShape::Spacing::Narrow, count};
    };
    GroupedTimelinePlan result;
    const QStringList keys = orderedKeys(data);
    const bool period = firstDate && lastDate;
    if (keys.isEmpty()) {
        // Without both dates there are no days to count.
        if (period)
            result.emptyPeriod = narrow(Variant::full, fullDayDiff(*firstDate, *lastDate));
        return result;
    }
    result.days.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        TimelineDayPlan day{keys[i], dayOfKey(keys[i], now), {}, {}, {}};
        if (i == 0 && period && *lastDate < now) {
            const int n = wholeDaysBetween(day.day, *lastDate).value_or(1);
            if (n - 1 > 0)
                day.leading = narrow(Variant::top, n - 1);
        }
        if (i < keys.size() - 1) {
            const std::optional<int> n = wholeDaysBetween(dayOfKey(keys[i + 1], now), day.day);
            if (n && *n >= 2)
                day.gap = narrow(Variant::middle, *n - 1);
        }
        if (i == keys.size() - 1 && period) {
            const int n = wholeDaysBetween(*firstDate, day.day).value_or(1);
            if (n >= 1)
                day.trailing = narrow(Variant::bottom, n);
        }
        result.days.append(day);
    }
    return result;
}

} // namespace kairu::groupedtimeline
