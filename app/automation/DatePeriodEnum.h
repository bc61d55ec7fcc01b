#pragma once

#include "app/model/date/StartAndEndDate.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The periods whose focus time callers can ask for, by their raw values "day", "week" and "month".
enum class DatePeriodEnum { day, week, month };

const QList<DatePeriodEnum>& allDatePeriods();
QString rawValue(DatePeriodEnum period);
// Exactly one of the three raw values (case counts); anything else gives none.
std::optional<DatePeriodEnum> datePeriodFromRawValue(const QString& raw);
// The localisation key of its name: "$today", "$this_week", "$this_month".
QString displayKey(DatePeriodEnum period);
StartAndEndDate::Period storePeriod(DatePeriodEnum period);

} // namespace kairu
