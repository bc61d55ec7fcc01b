/*
 * Gives each analytics pane its id, icon name and short label, the last two being the functions
 * CompactTextOrIcon asks of a type.
 */
#include "app/analytics/types/CalendarViewType.h"

namespace kairu {

QString id(CalendarViewType type)
{
    return toString(type);
}

QString iconName(CalendarViewType type)
{
    switch (type) {
    case CalendarViewType::Calendar:
        return QStringLiteral("calendar");
    case CalendarViewType::Timeline:
        return QStringLiteral("list");
    case CalendarViewType::Overview:
        // Overview takes the return after the switch, which also gives a value outside the enum a
        // usable icon.
        break;
    }
    return QStringLiteral("bar-chart-2");
}

QString compactText(CalendarViewType type)
{
    switch (type) {
    case CalendarViewType::Calendar:
        return QStringLiteral("CAL");
    case CalendarViewType::Timeline:
        return QStringLiteral("TL");
    case CalendarViewType::Overview:
        break;
    }
    return QStringLiteral("OV");
}

const QList<CalendarViewType>& allCalendarViewTypes()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<CalendarViewType> all = enumAllCases<CalendarViewType>();
    return all;
}

} // namespace kairu
