#include "app/analytics/types/GroupTaskByStartDate.h"

#include "app/model/session/SessionTaskStruct.h"

#include <QMap>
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
    QString keyOf(const QDateTime& date)
    {
        const qint64 at = date.toMSecsSinceEpoch();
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
    // Two passes: the keys and each day's count first, so every day's list is allocated once.
    DayKeys days;
    QStringList keys;
    keys.reserve(qsizetype(order.size()));
    QHash<QString, qsizetype> counts;
    qsizetype* count = nullptr; // of the last key; a new key may move the others
    for (const qsizetype index : order) {
        QString key = days.keyOf(sessionTasks[index].startDate);
        if (!count || key != keys.last())
            count = &counts[key];
        ++*count;
        keys.append(std::move(key));
    }
    QHash<QString, QList<SessionTaskStruct>> groups;
    groups.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        groups[it.key()].reserve(it.value());
    QList<SessionTaskStruct>* list = nullptr;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!list || keys[i] != keys[i - 1])
            list = &groups[keys[i]];
        list->append(sessionTasks[order[size_t(i)]]);
    }
    return groups;
}

} // namespace kairu
