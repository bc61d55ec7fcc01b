#pragma once

#include "app/model/date/DateHelpers.h"

#include <QDateTime>
#include <QTime>

namespace kairu {

// What the start-date modal edits: a copy of the running countdown's start and planned length. Only the
// start's clock time can change, on the start's own day and never past the moment the modal was made; the
// length's seconds part stays as given unless the caller writes it.
class StartDatePickerModel
{
public:
    // `maximum` is the latest start that can be chosen: the moment the modal is made. A start after it is
    // shown, and handed back, as `maximum`.
    StartDatePickerModel(const QDateTime& startDate, const HourMinuteSecond& hourMinDuration,
                         const QDateTime& maximum);

    QDateTime startDate() const { return m_startDate; }
    HourMinuteSecond hourMinDuration() const { return m_hourMinDuration; }
    // The range the start's clock time can take: the start day's first moment up to the maximum, or to the
    // day's last moment when the maximum lies on a later day.
    QDateTime minimumStartDate() const;
    QDateTime maximumStartDate() const;

    // The start at `clockTime`'s hour and minute on its own day, its seconds kept, held inside the range.
    void setStartClockTime(const QTime& clockTime);
    void setHour(qint64 hour) { m_hourMinDuration.hour = hour; }
    void setMinute(qint64 minute) { m_hourMinDuration.minute = minute; }
    void setSecond(qint64 second) { m_hourMinDuration.second = second; }

    // The edited length in whole seconds, as Save hands it on (held at the 64-bit bounds).
    qint64 durationSecond() const;

private:
    QDateTime m_startDate;
    HourMinuteSecond m_hourMinDuration;
    QDateTime m_maximum;
};

} // namespace kairu
