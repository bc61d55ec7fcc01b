#include "app/analytics/types/GroupTaskByStartDate.h"

#include "app/model/session/SessionTaskStruct.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace kairu {

namespace {

// The shared day-key pattern "yyyy/MM/dd" written from the local date the day bounds were taken from, so key
// and bounds agree even when the time zone changed since the shared formatter was made.
QString dayKey(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// The local days met so far, by the instant each starts at: finding a session's day is a lookup, and only a
// day not met before is worked out and written as a key.
class DayKeys
{
public:
    // `at` is `date` as milliseconds since the epoch; `date` itself is read only for a day not met before.
    QString keyOf(const QDateTime& date, qint64 at)
    {
        if (m_last && at >= m_last->start && at < m_last->end)
            return m_last->key;
        auto next = m_days.upperBound(at);
        if (next != m_days.begin()) {
            const Day& day = *std::prev(next);
            if (at < day.end) {
                m_last = &day;
                return day.key;
            }
        }
        const QDate local = date.toLocalTime().date();
        const qint64 start = local.startOfDay().toMSecsSinceEpoch();
        Day day{start, local.addDays(1).startOfDay().toMSecsSinceEpoch(), dayKey(local)};
        // A day the time zone cannot start (a date out of range) keeps its key but is not remembered.
        if (day.end <= start || at < start || at >= day.end) {
            m_last = nullptr;
            return day.key;
        }
        m_last = &*m_days.insert(start, day);
        return m_last->key;
    }

private:
    struct Day
    {
        qint64 start;
        qint64 end;
        QString key;
    };
    QMap<qint64, Day> m_days;
    const Day* m_last = nullptr;
};

} // namespace

QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks)
{
    std::vector<qsizetype> order(size_t(sessionTasks.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    return groupTaskByStartDate(sessionTasks, order);
}

QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks,
                                                              std::span<const qsizetype> order)
{
    std::vector<qint64> starts;
    starts.reserve(order.size());
    for (const qsizetype index : order)
        starts.push_back(sessionTasks[index].startDate.toMSecsSinceEpoch());
    return groupTaskByStartDate(sessionTasks, order, starts);
}

QHash<QString, QList<SessionTaskStruct>> groupTaskByStartDate(const QList<SessionTaskStruct>& sessionTasks,
                                                              std::span<const qsizetype> order,
                                                              std::span<const qint64> starts)
{
    Q_ASSERT(starts.size() == order.size());
    // First each position's day and its place in that day's list, so every list is allocated once.
    DayKeys days;
    QStringList dayNames;
    QHash<QString, qsizetype> dayIndex;
    std::vector<qsizetype> counts;
    std::vector<qsizetype> dayOf(order.size());
    std::vector<qsizetype> rank(order.size());
    qsizetype current = -1;
    for (size_t p = 0; p < order.size(); ++p) {
        const QString key = days.keyOf(sessionTasks[order[p]].startDate, starts[p]);
        if (current < 0 || key != dayNames[current]) {
            auto it = dayIndex.constFind(key);
            if (it == dayIndex.cend()) {
                it = dayIndex.insert(key, dayNames.size());
                dayNames.append(key);
                counts.push_back(0);
            }
            current = it.value();
        }
        dayOf[p] = current;
        rank[p] = counts[size_t(current)]++;
    }
    QHash<QString, QList<SessionTaskStruct>> groups;
    groups.reserve(dayNames.size());
    // An order that runs through the input one way or the other (sorted from the store, or reversed) reads it
    // in sequence already: each session is copied straight onto the end of its day's list.
    const bool sequential = std::is_sorted(order.begin(), order.end(), std::less<>()) ||
                            std::is_sorted(order.begin(), order.end(), std::greater<>());
    if (sequential) {
        std::vector<QList<SessionTaskStruct>*> lists(size_t(dayNames.size()));
        for (qsizetype d = 0; d < dayNames.size(); ++d)
            groups[dayNames[d]].reserve(counts[size_t(d)]);
        // Taken once every day is in: the table no longer moves.
        for (qsizetype d = 0; d < dayNames.size(); ++d)
            lists[size_t(d)] = &groups[dayNames[d]];
        for (size_t p = 0; p < order.size(); ++p)
            lists[size_t(dayOf[p])]->append(sessionTasks[order[p]]);
        return groups;
    }
    std::vector<SessionTaskStruct*> bases(size_t(dayNames.size()));
    for (qsizetype d = 0; d < dayNames.size(); ++d) {
        QList<SessionTaskStruct>& list = groups[dayNames[d]];
        list.resize(counts[size_t(d)]);
        bases[size_t(d)] = list.data();
    }
    // Copied in the input's own order when the order is a permutation of it: reading a large list in sequence
    // is what keeps a shuffled year fast.
    std::vector<SessionTaskStruct*> slots(size_t(sessionTasks.size()), nullptr);
    bool permutation = order.size() == size_t(sessionTasks.size());
    for (size_t p = 0; p < order.size() && permutation; ++p) {
        SessionTaskStruct*& slot = slots[size_t(order[p])];
        permutation = slot == nullptr;
        slot = bases[size_t(dayOf[p])] + rank[p];
    }
    if (permutation) {
        for (qsizetype i = 0; i < sessionTasks.size(); ++i)
            *slots[size_t(i)] = sessionTasks[i];
    } else {
        for (size_t p = 0; p < order.size(); ++p)
            bases[size_t(dayOf[p])][rank[p]] = sessionTasks[order[p]];
    }
    return groups;
}

} // namespace kairu
