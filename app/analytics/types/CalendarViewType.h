#pragma once

#include "platform/codable/EnumText.h"

#include <QList>
#include <QString>

namespace kairu {

// The panes of the analytics screen; the menu keeps the selected one across launches by its id.
enum class CalendarViewType { Calendar, Timeline, Overview };

KAIRU_ENUM_TEXT(CalendarViewType, {CalendarViewType::Calendar, "Calendar"},
                {CalendarViewType::Timeline, "Timeline"}, {CalendarViewType::Overview, "Overview"})

QString id(CalendarViewType type);
QString iconName(CalendarViewType type);
QString compactText(CalendarViewType type);
// Calendar, Timeline, Overview.
const QList<CalendarViewType>& allCalendarViewTypes();

} // namespace kairu
