#pragma once

#include "app/main/types/HasOnCancel.h"
#include "app/model/LocalizedKey.h"
#include "app/model/date/DateHelpers.h"

#include <QDateTime>
#include <functional>

namespace kairu {

// The pickers' parameters of the main modal, built with every field given.

// The start date and duration of the running session.
struct ShowStartDatePickerParams
{
    QDateTime startDate;
    HourMinuteSecond duration;
    // The chosen start date and the chosen duration in seconds.
    std::function<void(const QDateTime& startDate, qint64 durationSecond)> onSubmit;
    std::function<void()> onCancel;
};

// A date and time.
struct EditDateiOSParams
{
    LocalizedKey title;
    QDateTime initialDate;
    std::function<void(const QDateTime& date)> onSubmit;
    std::function<void()> onCancel;
};

// A duration.
struct EditDurationiOSParams
{
    HourMinuteSecond initialDuration;
    std::function<void(qint64 hour, qint64 minute, qint64 second)> onSubmit;
    std::function<void()> onCancel;
};

static_assert(HasOnCancel<ShowStartDatePickerParams> && HasOnCancel<EditDateiOSParams> &&
              HasOnCancel<EditDurationiOSParams>);

} // namespace kairu
