#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <libical/ical.h>

namespace kairu {

// How the times of one parsed iCalendar file become instants, and back: a TZID through the file's own
// VTIMEZONE first (whatever its name: "Office Time" means what the file says), then the IANA zones; UTC;
// floating as local time. The reader and the writer both go through it, so an occurrence is named alike by
// both. Runs libical: the store's worker only.
class IcsTimes
{
public:
    struct Zone
    {
        enum class Kind { utc, floating, named, defined } kind = Kind::floating;
        QTimeZone named;
        icaltimezone* defined = nullptr; // the file's VTIMEZONE, owned by the parsed calendar
        QByteArray tzid;                 // as the file spells it; empty for UTC and floating
        bool unknown = false;            // a TZID nothing resolves: read as floating
    };

    explicit IcsTimes(icalcomponent* calendar) : m_calendar(calendar) {}

    static Zone utc() { return {Zone::Kind::utc, {}, nullptr, {}, false}; }

    Zone zoneOf(icalproperty* property, icaltimetype time);
    static QDateTime toDateTime(icaltimetype time, const Zone& zone);
    QDateTime instantOf(icalproperty* property, icaltimetype time)
    {
        return toDateTime(time, zoneOf(property, time));
    }
    // The date and clock time `time` shows, with no zone.
    static icaltimetype wallClock(const QDateTime& time);
    // `instant` as a value in `zone` (a date when `allDay`), for a property that carries the zone's TZID.
    static icaltimetype valueIn(const QDateTime& instant, const Zone& zone, bool allDay);

    // The name of an occurrence that the store and the writer both use: its original start as a UTC instant,
    // or its date for an all-day series.
    static QString occurrenceId(const QDateTime& start, bool allDay);

private:
    icalcomponent* m_calendar;
    QHash<QByteArray, Zone> m_zones;
};

// A property of `kind` (DTSTART, DTEND, RECURRENCE-ID or EXDATE) holding `value`, with `zone`'s TZID when it
// has one.
icalproperty* icsTimeProperty(icalproperty_kind kind, icaltimetype value, const IcsTimes::Zone& zone);

} // namespace kairu
