#pragma once

#include "app/model/date/DateHelpers.h"
#include "platform/time/Debouncer.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <optional>

namespace kairu {

class Clock;

// The interval a session form edits: start, end and the whole seconds between them as (hour, minute, second).
// Whichever of the three the user changes, the other two follow 10 ms after the last change, so pickers side
// by side always end up showing one consistent interval. Every assignment is announced, also of an equal
// value. Dates are taken in the user's calendar and time zone. GUI thread only.
class DatePickerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(QDateTime endDate READ endDate WRITE setEndDate NOTIFY endDateChanged)
    Q_PROPERTY(kairu::HourMinuteSecond hourMinDuration READ hourMinDuration WRITE setHourMinDuration NOTIFY
                   hourMinDurationChanged)

public:
    // How long the reactions wait for a burst of changes to end.
    static constexpr Scheduler::Duration debounceDelay{10};
    // The interval of a fresh model: it ends now.
    static constexpr qint64 defaultDurationSecond = 1500;

    // An absent start is 25 minutes before now, an absent end is now. The clock and scheduler outlive the
    // model.
    DatePickerModel(const Clock& clock, Scheduler& scheduler,
                    std::optional<QDateTime> startDate = std::nullopt,
                    std::optional<QDateTime> endDate = std::nullopt, QObject* parent = nullptr);

    // The process's instance, which the reflection after a session edits; made once, on first use, over the
    // system clock and the event loop's timers. Use it on the GUI thread.
    static DatePickerModel& shared();

    QDateTime startDate() const { return m_startDate; }
    void setStartDate(const QDateTime& date);
    QDateTime endDate() const { return m_endDate; }
    void setEndDate(const QDateTime& date);
    HourMinuteSecond hourMinDuration() const { return m_hourMinDuration; }
    void setHourMinDuration(const HourMinuteSecond& duration);

    // Assigns the end, then the start; an absent one is assigned its current value again, so both reactions
    // run.
    void setEndDateAndStartDate(std::optional<QDateTime> startDate = std::nullopt,
                                std::optional<QDateTime> endDate = std::nullopt);

    // Shows `startDate` to `endDate` exactly as given: assigns the start, the end and the duration between
    // them, announcing each, and drops every reaction still waiting (the fresh model's own among them), so
    // that none moves either date afterwards. A form loads a stored or prefilled interval this way.
    void setInterval(const QDateTime& startDate, const QDateTime& endDate);
    // Runs the reactions still waiting now, in the order they were due, until none waits: the properties
    // then hold what they would hold once the reactions had run on their own. A form saves after this, so
    // what it stores is what it shows.
    void settle();
    bool hasPendingReactions() const;

    // The whole seconds from `from` to `to`, split.
    static HourMinuteSecond calculateHourMinDuration(const QDateTime& from, const QDateTime& to);
    static double getDurationSecond(const HourMinuteSecond& hourMinDuration);
    // hour = n / 3600, minute = (n / 60) mod 60, second = n mod 60, truncating toward zero: every part takes
    // the sign of n, and hours are not capped.
    static HourMinuteSecond totalSecondToTimeTuple(qint64 second);
    // hour × 3600 + minute × 60 + second, held at the 64-bit bounds.
    static qint64 totalSecond(const HourMinuteSecond& hourMinDuration);

Q_SIGNALS:
    void startDateChanged(const QDateTime& date);
    void endDateChanged(const QDateTime& date);
    void hourMinDurationChanged(const kairu::HourMinuteSecond& duration);

private:
    // The debouncers carry no value: each reaction reads the stored properties when it runs.
    struct Changed
    {
    };

    // Queues `reaction` and notes when: the reactions run in the order they were queued.
    void queue(Debouncer<Changed>& reaction, quint64& queuedAt);
    void startReaction();
    void endReaction();
    void durationReaction();
    // Assigns the split of the seconds from `from` to `to` when it differs from the current triple.
    void updateDuration(const QDateTime& from, const QDateTime& to);

    QDateTime m_startDate;
    QDateTime m_endDate;
    HourMinuteSecond m_hourMinDuration;
    Debouncer<Changed> m_startChanges;
    Debouncer<Changed> m_endChanges;
    Debouncer<Changed> m_durationChanges;
    quint64 m_queued = 0;
    quint64 m_startQueuedAt = 0;
    quint64 m_endQueuedAt = 0;
    quint64 m_durationQueuedAt = 0;
};

} // namespace kairu

Q_DECLARE_METATYPE(kairu::HourMinuteSecond)
