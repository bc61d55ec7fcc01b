#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kairu {

// Whether the app may read the calendars. Here the chosen folder is the permission: restricted and write-only
// never occur, they exist for the callers' switches.
enum class CalendarAuthorizationStatus { notDetermined, restricted, denied, fullAccess, writeOnly };

// An account: a folder in the calendar folder.
struct StoreSource
{
    QString sourceIdentifier; // the folder name
    QString title;

    friend bool operator==(const StoreSource&, const StoreSource&) = default;
};

struct StoreCalendar
{
    QString calendarIdentifier; // the folder's path under the calendar folder
    QString title;              // the "displayname" file verbatim, else the folder name
    QString color;              // "#rrggbb"
    QString sourceIdentifier;
    bool allowsContentModifications = false;

    friend bool operator==(const StoreCalendar&, const StoreCalendar&) = default;
};

// How an alarm alerts.
enum class StoreAlarmType { display, audio, email };

// An alarm: either relative to the event's start (negative is before), or to its end, or at an absolute
// instant.
struct StoreAlarm
{
    std::optional<double> relativeOffset; // seconds
    std::optional<QDateTime> absoluteDate;
    StoreAlarmType type = StoreAlarmType::display;
    QString soundName;    // audio: the sound's name or URI
    QString emailAddress; // email: where it goes
    // The offset counts from the event's end (TRIGGER;RELATED=END): the alarm moves with the end.
    bool relatedToEnd = false;

    friend bool operator==(const StoreAlarm&, const StoreAlarm&) = default;
};

// One event, or one occurrence of a series.
struct StoreEvent
{
    QString eventIdentifier; // opaque: resolved through the store's index only
    QString uid;
    QString calendarIdentifier;
    QString title;
    QString notes;
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    QString url;
    QList<StoreAlarm> alarms;
    bool hasRecurrenceRules = false;
    bool hasAttendees = false;
    QString occurrenceIdentifier; // the occurrence's recurrence id; empty for a single event
    QString sessionId; // X-KAIRU-SESSION-ID: the focus session the app wrote it for; empty otherwise

    friend bool operator==(const StoreEvent&, const StoreEvent&) = default;
};

// Occurrences overlapping [start, end) in the given calendars (all calendars when empty).
struct EventPredicate
{
    QDateTime start;
    QDateTime end;
    QStringList calendarIdentifiers;
};

// A file that could not be read whole, and why.
struct StoreProblem
{
    QString file; // path under the calendar folder
    QString reason;

    friend bool operator==(const StoreProblem&, const StoreProblem&) = default;
};

} // namespace kairu
