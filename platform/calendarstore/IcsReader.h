#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kairu {

// What one .ics file holds inside a window of time: its events with their series expanded, and why parts of
// it could not be read (empty when it was read whole).
struct IcsFileContent
{
    QList<StoreEvent> events;
    QStringList problems;
    QString productId; // the program that made the file, as its PRODID names it
};

// The PRODID of the files Kairu makes.
inline constexpr const char* kairuProductId = "-//Kairu//Calendar//EN";

// Reads one iCalendar file of `calendarId` with libical; occurrences of series are expanded where they
// overlap [windowStart, windowEnd). Never throws, whatever the bytes. Not thread-safe against other libical
// users: the store calls it on its worker only.
IcsFileContent readIcsFile(const QByteArray& data, const QString& calendarId, const QString& fileName,
                           const QDateTime& windowStart, const QDateTime& windowEnd);

// The opaque identifier of an event (or occurrence, when `occurrenceId` is set).
QString storeEventIdentifier(const QString& calendarId, const QString& fileName, const QString& uid,
                             const QString& occurrenceId);

// A series gives at most this many occurrences per window.
inline constexpr int maxOccurrencesPerWindow = 10000;

} // namespace kairu
