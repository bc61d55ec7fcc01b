/*
 * Turns the map of calendars by account title into the picker's sorted groups, and tells which
 * calendar is checked.
 */
#include "app/calendar/CalendarSourceGroups.h"

#include <algorithm>

namespace kairu {

namespace {

// QString orders by UTF-16 units, which puts characters past U+FFFF before U+E000–U+FFFF; code points do
// not.
bool codePointLess(const QString& a, const QString& b)
{
    // Composed first, so é written as one code point or as e plus an accent compares equal.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

} // namespace

QList<CalendarSourceGroup> calendarSourceGroups(const QMap<QString, QList<UserCalendar>>& bySource)
{
    QList<CalendarSourceGroup> groups;
    groups.reserve(bySource.size());
    // Accounts without calendars get no group.
    for (auto it = bySource.cbegin(); it != bySource.cend(); ++it)
        if (!it.value().isEmpty())
            groups.append({it.key(), it.value()});
    // Titles equal once composed keep the map's key order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CalendarSourceGroup& a, const CalendarSourceGroup& b) {
                         return codePointLess(a.title, b.title);
                     });
    return groups;
}

bool isSelectedCalendar(const std::optional<UserCalendar>& selected, const UserCalendar& calendar)
{
    // With nothing selected no calendar is checked.
    return selected && selected->calendarIdentifier == calendar.calendarIdentifier;
}

} // namespace kairu
