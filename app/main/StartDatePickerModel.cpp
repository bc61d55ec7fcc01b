/*
 * Keeps an editable start within its own local day and at or before a fixed maximum, beside a
 * length whose parts are edited separately.
 */
#include "app/main/StartDatePickerModel.h"

#include "app/main/DatePickerModel.h"

#include <algorithm>

namespace kairu {

// m_startDate is initialised before m_maximum, so it has to be limited by the parameter and not by
// the member.
StartDatePickerModel::StartDatePickerModel(const QDateTime& startDate,
                                           const HourMinuteSecond& hourMinDuration, const QDateTime& maximum)
    : m_startDate(startDate.isValid() ? std::min(startDate.toLocalTime(), maximum.toLocalTime())
                                      : maximum.toLocalTime()),
      m_hourMinDuration(hourMinDuration), m_maximum(maximum.toLocalTime())
{
}

QDateTime StartDatePickerModel::minimumStartDate() const
{
    return m_startDate.date().startOfDay();
}

QDateTime StartDatePickerModel::maximumStartDate() const
{
    return std::min(m_maximum, m_startDate.date().endOfDay());
}

void StartDatePickerModel::setStartClockTime(const QTime& clockTime)
{
    const QTime kept = m_startDate.time();
    const QDateTime chosen = localDateTime(
        m_startDate.date(), QTime(clockTime.hour(), clockTime.minute(), kept.second(), kept.msec()));
    // With a maximum of 14:30:00 that day and 20 seconds kept, choosing 14:30 gives 14:30:20,
    // which the clamp brings back to 14:30:00.
    if (chosen.isValid())
        m_startDate = std::clamp(chosen, minimumStartDate(), maximumStartDate());
}

qint64 StartDatePickerModel::durationSecond() const
{
    return DatePickerModel::totalSecond(m_hourMinDuration);
}

} // namespace kairu
