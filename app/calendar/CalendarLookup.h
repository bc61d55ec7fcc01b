#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace kairu::calendarlookup {

// The rules the calendar gateway applies to the store's lists, apart from the store, so each is checked on
// lists of any shape (read-only calendars and accounts included).

// Whether a source takes new calendars.
using AllowsNewCalendars = std::function<bool(const QString& sourceIdentifier)>;

// The title accounts are recognised by when they hold the app's own calendar.
inline const QString cloudSourceTitle = QStringLiteral("iCloud");

// Every calendar but any titled `ownTitle`, in the given order.
QList<StoreCalendar> userCalendars(const QList<StoreCalendar>& calendars, const QString& ownTitle);

// The stored choice while it exists, is not titled `ownTitle` and takes new events; else the first calendar
// that takes them; else none.
std::optional<StoreCalendar> defaultCalendar(const QList<StoreCalendar>& calendars,
                                             const std::optional<QString>& storedIdentifier,
                                             const QString& ownTitle);

// By the title of each calendar's source (calendars of unknown sources left out), greatest identifier
// first within a source, ties as given.
QMap<QString, QList<StoreCalendar>>
groupedBySource(QList<StoreCalendar> calendars, const QList<StoreSource>& sources, bool userModifiableOnly);

// The calendars' entries of `stored`, false where it has none; entries of other calendars are dropped.
QMap<QString, bool> visibility(const QList<StoreCalendar>& calendars, const QMap<QString, bool>& stored);

// The account the app's own calendar belongs in: one titled "iCloud", else one whose title contains it,
// else the default calendar's, else the first by title that takes new calendars.
std::optional<StoreSource> userSource(const QList<StoreSource>& sources,
                                      const std::optional<StoreCalendar>& defaultCalendar,
                                      const AllowsNewCalendars& allowsNewCalendars);

// The first calendar titled `ownTitle` in the accounts of each pass of `userSource`, pass by pass.
std::optional<StoreCalendar> ownCalendar(const QList<StoreCalendar>& calendars,
                                         const QList<StoreSource>& sources,
                                         const std::optional<StoreCalendar>& defaultCalendar,
                                         const AllowsNewCalendars& allowsNewCalendars,
                                         const QString& ownTitle);

// Whether an account is titled "iCloud" or has it in its title.
bool hasCloudSource(const QList<StoreSource>& sources);

} // namespace kairu::calendarlookup
