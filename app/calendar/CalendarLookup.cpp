/*
 * Picks calendars and accounts out of plain lists, keeping no state and returning copies.
 * sourcePasses turns the order of preference among accounts into a list of tests; userSource runs
 * them over the accounts to find where the app's own calendar belongs, and ownCalendar runs the
 * same tests to find that calendar where it already exists, so both follow one order. Titles are
 * matched with capitals counted.
 */
#include "app/calendar/CalendarLookup.h"

#include <algorithm>

namespace kairu::calendarlookup {

namespace {

using SourcePass = std::function<bool(const StoreSource&)>;

// The passes over the accounts, in order; a pass that names no account is skipped.
QList<SourcePass> sourcePasses(const QList<StoreSource>& sources,
                               const std::optional<StoreCalendar>& defaultCalendar,
                               const AllowsNewCalendars& allowsNewCalendars)
{
    // The exact title goes first, so an account "iCloud" wins over "My iCloud" even when listed
    // after it.
    QList<SourcePass> passes{
        [](const StoreSource& s) { return s.title == cloudSourceTitle; },
        [](const StoreSource& s) { return s.title.contains(cloudSourceTitle); },
    };
    // The passes are used after this function returns, so each test holds its own copy of the
    // identifier.
    if (defaultCalendar)
        passes.append([id = defaultCalendar->sourceIdentifier](const StoreSource& s) {
            return s.sourceIdentifier == id;
        });
    // Sorted in a copy: the callers walk the accounts in their given order within a pass.
    QList<StoreSource> byTitle = sources;
    std::stable_sort(byTitle.begin(), byTitle.end(),
                     [](const StoreSource& a, const StoreSource& b) { return a.title < b.title; });
    const auto writable = std::find_if(byTitle.cbegin(), byTitle.cend(), [&](const StoreSource& s) {
        // An empty function means no account takes new calendars; calling it would throw
        // std::bad_function_call.
        return allowsNewCalendars && allowsNewCalendars(s.sourceIdentifier);
    });
    if (writable != byTitle.cend())
        passes.append(
            [id = writable->sourceIdentifier](const StoreSource& s) { return s.sourceIdentifier == id; });
    return passes;
}

} // namespace

QList<StoreCalendar> userCalendars(const QList<StoreCalendar>& calendars, const QString& ownTitle)
{
    QList<StoreCalendar> kept;
    kept.reserve(calendars.size());
    for (const StoreCalendar& calendar : calendars)
        if (calendar.title != ownTitle)
            kept.append(calendar);
    return kept;
}

std::optional<StoreCalendar> defaultCalendar(const QList<StoreCalendar>& calendars,
                                             const std::optional<QString>& storedIdentifier,
                                             const QString& ownTitle)
{
    // With no stored choice this is a null string, which matches no identifier that has
    // characters, and the second loop decides.
    const QString wanted = storedIdentifier.value_or(QString());
    for (const StoreCalendar& calendar : calendars)
        // A choice whose folder turned read-only falls back too: new events never go where they cannot be
        // written.
        if (calendar.calendarIdentifier == wanted && calendar.title != ownTitle &&
            calendar.allowsContentModifications)
            return calendar;
    for (const StoreCalendar& calendar : calendars)
        if (calendar.title != ownTitle && calendar.allowsContentModifications)
            return calendar;
    return std::nullopt;
}

QMap<QString, QList<StoreCalendar>>
groupedBySource(QList<StoreCalendar> calendars, const QList<StoreSource>& sources, bool userModifiableOnly)
{
    std::stable_sort(calendars.begin(), calendars.end(), [](const StoreCalendar& a, const StoreCalendar& b) {
        return a.calendarIdentifier > b.calendarIdentifier;
    });
    QMap<QString, QString> titles;
    // If an identifier occurs twice, the later title replaces the earlier.
    for (const StoreSource& source : sources)
        titles.insert(source.sourceIdentifier, source.title);
    QMap<QString, QList<StoreCalendar>> groups;
    for (const StoreCalendar& calendar : std::as_const(calendars)) {
        if (userModifiableOnly && !calendar.allowsContentModifications)
            continue;
        const auto title = titles.constFind(calendar.sourceIdentifier);
        // Accounts with the same title share one group, still in identifier order because the sort
        // came first. A group is made at its first calendar, so no group is empty.
        if (title != titles.cend())
            groups[*title].append(calendar);
    }
    return groups;
}

QMap<QString, bool> visibility(const QList<StoreCalendar>& calendars, const QMap<QString, bool>& stored)
{
    // Stored {a: true, z: true} with calendars a and b gives {a: true, b: false}.
    QMap<QString, bool> map;
    for (const StoreCalendar& calendar : calendars)
        map.insert(calendar.calendarIdentifier, stored.value(calendar.calendarIdentifier, false));
    return map;
}

std::optional<StoreSource> userSource(const QList<StoreSource>& sources,
                                      const std::optional<StoreCalendar>& defaultCalendar,
                                      const AllowsNewCalendars& allowsNewCalendars)
{
    // The pass is the outer loop: an earlier pass wins wherever its account stands in the list.
    for (const SourcePass& pass : sourcePasses(sources, defaultCalendar, allowsNewCalendars))
        for (const StoreSource& source : sources)
            if (pass(source))
                return source;
    return std::nullopt;
}

std::optional<StoreCalendar> ownCalendar(const QList<StoreCalendar>& calendars,
                                         const QList<StoreSource>& sources,
                                         const std::optional<StoreCalendar>& defaultCalendar,
                                         const AllowsNewCalendars& allowsNewCalendars,
                                         const QString& ownTitle)
{
    QMap<QString, StoreSource> byId;
    for (const StoreSource& source : sources)
        byId.insert(source.sourceIdentifier, source);
    // A matching calendar in a preferred account wins over one listed earlier elsewhere; one in an
    // account that no pass names is not found.
    for (const SourcePass& pass : sourcePasses(sources, defaultCalendar, allowsNewCalendars))
        for (const StoreCalendar& calendar : calendars) {
            const auto source = byId.constFind(calendar.sourceIdentifier);
            if (calendar.title == ownTitle && source != byId.cend() && pass(*source))
                return calendar;
        }
    return std::nullopt;
}

bool hasCloudSource(const QList<StoreSource>& sources)
{
    return std::any_of(sources.begin(), sources.end(),
                       [](const StoreSource& s) { return s.title.contains(cloudSourceTitle); });
}

} // namespace kairu::calendarlookup
