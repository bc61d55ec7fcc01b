#include "app/main/DatePickerModel.h"

#include "platform/time/Clock.h"

#include <QTime>
#include <algorithm>
#include <limits>
#include <utility>

namespace kairu {

namespace {

using Wide = __int128;

constexpr qint64 msecPerSecond = 1000;
// Dates stay this far inside the 64-bit range of milliseconds, so a zone offset or a day's move never leaves
// it.
constexpr qint64 datePickerEdgeMargin = 3 * 24 * 3600 * msecPerSecond;
constexpr qint64 datePickerMinMSecs = std::numeric_limits<qint64>::min() + datePickerEdgeMargin;
constexpr qint64 datePickerMaxMSecs = std::numeric_limits<qint64>::max() - datePickerEdgeMargin;

qint64 saturatedInt64(Wide value)
{
    if (value > Wide(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (value < Wide(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Whole seconds from `from` to `to`, truncated toward zero; none between dates that are not valid.
qint64 datePickerSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Milliseconds apart may exceed 64 bits; seconds apart never do.
    return qint64((Wide(to.toMSecsSinceEpoch()) - Wide(from.toMSecsSinceEpoch())) / msecPerSecond);
}

// `date` moved by `seconds`, held inside the range of dates the model keeps.
QDateTime datePickerAddSeconds(const QDateTime& date, qint64 seconds)
{
    const Wide msecs = Wide(date.toMSecsSinceEpoch()) + Wide(seconds) * msecPerSecond;
    const Wide held = std::clamp(msecs, Wide(datePickerMinMSecs), Wide(datePickerMaxMSecs));
    return QDateTime::fromMSecsSinceEpoch(qint64(held), Qt::LocalTime);
}

bool isSameLocalDay(const QDateTime& a, const QDateTime& b)
{
    return a.toLocalTime().date() == b.toLocalTime().date();
}

// The same clock time `days` calendar days away; invalid where the calendar has no such day.
QDateTime movedByDays(const QDateTime& date, qint64 days)
{
    return date.toLocalTime().addDays(days);
}

// The day of `dayOf` at the clock time of `timeOf`, without fractions of a second.
QDateTime combinedDate(const QDateTime& dayOf, const QDateTime& timeOf)
{
    const QTime time = timeOf.toLocalTime().time();
    return localDateTime(dayOf.toLocalTime().date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace

DatePickerModel::DatePickerModel(const Clock& clock, Scheduler& scheduler, std::optional<QDateTime> startDate,
                                 std::optional<QDateTime> endDate, QObject* parent)
    : QObject(parent),
      // The default start is read before the default end.
      m_startDate(startDate ? *startDate : clock.now().addSecs(-defaultDurationSecond)),
      m_endDate(endDate ? *endDate : clock.now()),
      m_hourMinDuration(calculateHourMinDuration(m_startDate, m_endDate)),
      m_startChanges(scheduler, debounceDelay, [this](const Changed&) { startReaction(); }),
      m_endChanges(scheduler, debounceDelay, [this](const Changed&) { endReaction(); }),
      m_durationChanges(scheduler, debounceDelay, [this](const Changed&) { durationReaction(); })
{
    // Each reaction sees the values the model starts with, as it sees every later change.
    queue(m_startChanges, m_startQueuedAt);
    queue(m_endChanges, m_endQueuedAt);
    queue(m_durationChanges, m_durationQueuedAt);
}

void DatePickerModel::queue(Debouncer<Changed>& reaction, quint64& queuedAt)
{
    queuedAt = ++m_queued;
    reaction.send({});
}

DatePickerModel& DatePickerModel::shared()
{
    // Kept for the life of the process: the reflection may still hold it while statics are torn down.
    static const SystemClock* const clock = new SystemClock;
    static QtScheduler* const scheduler = new QtScheduler;
    static DatePickerModel* const model = new DatePickerModel(*clock, *scheduler);
    return *model;
}

void DatePickerModel::setStartDate(const QDateTime& date)
{
    m_startDate = date;
    Q_EMIT startDateChanged(m_startDate);
    queue(m_startChanges, m_startQueuedAt);
}

void DatePickerModel::setEndDate(const QDateTime& date)
{
    m_endDate = date;
    Q_EMIT endDateChanged(m_endDate);
    queue(m_endChanges, m_endQueuedAt);
}

void DatePickerModel::setHourMinDuration(const HourMinuteSecond& duration)
{
    m_hourMinDuration = duration;
    Q_EMIT hourMinDurationChanged(m_hourMinDuration);
    queue(m_durationChanges, m_durationQueuedAt);
}

void DatePickerModel::setEndDateAndStartDate(std::optional<QDateTime> startDate,
                                             std::optional<QDateTime> endDate)
{
    setEndDate(endDate ? *endDate : m_endDate);
    setStartDate(startDate ? *startDate : m_startDate);
}

void DatePickerModel::setInterval(const QDateTime& startDate, const QDateTime& endDate)
{
    m_startDate = startDate;
    m_endDate = endDate;
    m_hourMinDuration = calculateHourMinDuration(startDate, endDate);
    // Dropped before anything is announced: a listener that reads the model sees the interval settled. The
    // three agree already, and a reaction could only move a date the caller gave (a stale duration of the
    // fresh model's, or an interval of a day or more taken for a shorter one).
    m_startChanges.cancel();
    m_endChanges.cancel();
    m_durationChanges.cancel();
    Q_EMIT startDateChanged(m_startDate);
    Q_EMIT endDateChanged(m_endDate);
    Q_EMIT hourMinDurationChanged(m_hourMinDuration);
}

void DatePickerModel::settle()
{
    // The reactions settle within a few passes, each setting a property only when its value changes; the
    // bound only keeps a loop the rules do not foresee from hanging the caller.
    constexpr int maxPasses = 64;
    for (int pass = 0; pass < maxPasses; ++pass) {
        Debouncer<Changed>* next = nullptr;
        quint64 nextQueuedAt = std::numeric_limits<quint64>::max();
        for (const auto& [reaction, queuedAt] :
             {std::pair{&m_startChanges, m_startQueuedAt}, std::pair{&m_endChanges, m_endQueuedAt},
              std::pair{&m_durationChanges, m_durationQueuedAt}})
            if (reaction->isPending() && queuedAt < nextQueuedAt) {
                next = reaction;
                nextQueuedAt = queuedAt;
            }
        if (!next)
            return;
        next->flush();
    }
}

bool DatePickerModel::hasPendingReactions() const
{
    return m_startChanges.isPending() || m_endChanges.isPending() || m_durationChanges.isPending();
}

HourMinuteSecond DatePickerModel::calculateHourMinDuration(const QDateTime& from, const QDateTime& to)
{
    return totalSecondToTimeTuple(datePickerSecondsBetween(from, to));
}

double DatePickerModel::getDurationSecond(const HourMinuteSecond& hourMinDuration)
{
    return double(totalSecond(hourMinDuration));
}

HourMinuteSecond DatePickerModel::totalSecondToTimeTuple(qint64 second)
{
    // C++ division truncates toward zero and its remainder takes the dividend's sign, as the split asks.
    return {second / 3600, (second / 60) % 60, second % 60};
}

qint64 DatePickerModel::totalSecond(const HourMinuteSecond& hourMinDuration)
{
    return saturatedInt64(Wide(hourMinDuration.hour) * 3600 + Wide(hourMinDuration.minute) * 60 +
                          Wide(hourMinDuration.second));
}

void DatePickerModel::updateDuration(const QDateTime& from, const QDateTime& to)
{
    const HourMinuteSecond duration = calculateHourMinDuration(from, to);
    if (duration != m_hourMinDuration)
        setHourMinDuration(duration);
}

void DatePickerModel::startReaction()
{
    const QDateTime start = m_startDate;
    const QDateTime end = m_endDate;
    if (isSameLocalDay(start, end)) {
        // A start after the end on one day belongs to the day before: a session across midnight.
        if (start > end) {
            if (const QDateTime dayBefore = movedByDays(start, -1); dayBefore.isValid()) {
                setStartDate(dayBefore);
                return;
            }
        }
        updateDuration(start, end);
        return;
    }
    // A start picked on another day whose clock time comes before the end's moves onto the end's day.
    if (const QDateTime onEndDay = combinedDate(end, start); onEndDay.isValid() && onEndDay < end) {
        setStartDate(onEndDay);
        return;
    }
    updateDuration(start, end);
}

void DatePickerModel::endReaction()
{
    const QDateTime start = m_startDate;
    const QDateTime end = m_endDate;
    QDateTime effectiveEnd = end;
    if (isSameLocalDay(end, start)) {
        // An end before the start on one day is taken as the next day.
        if (end < start) {
            if (const QDateTime dayAfter = movedByDays(end, 1); dayAfter.isValid())
                effectiveEnd = dayAfter;
        }
    } else if (const QDateTime onStartDay = combinedDate(start, end);
               onStartDay.isValid() && onStartDay > start) {
        effectiveEnd = onStartDay;
    }
    // The end itself moves through the duration reaction, whenever the duration changed.
    updateDuration(start, effectiveEnd);
}

void DatePickerModel::durationReaction()
{
    if (!m_startDate.isValid())
        return;
    const QDateTime computedEnd = datePickerAddSeconds(m_startDate, totalSecond(m_hourMinDuration));
    if (!computedEnd.isValid())
        return;
    const qint64 apart = datePickerSecondsBetween(m_endDate, computedEnd);
    // An end within a second of the computed one is left alone; so is an end the calendar cannot read.
    if (!m_endDate.isValid() || apart != 0)
        setEndDate(computedEnd);
}

} // namespace kairu
