/*
 * Converts between iCalendar times, which are wall clock fields plus a zone, and Qt instants.
 * Reading goes from zoneOf to toDateTime, writing from valueIn to icsTimeProperty, and the same
 * Zone value has to be used for both steps. All-day values are plain dates held as local midnight
 * and pass through no zone. Zones found by TZID are cached for the calendar, including the unknown
 * ones.
 */
#include "platform/calendarstore/IcsTimes.h"

#include <QDate>
#include <QTime>

namespace kairu {

IcsTimes::Zone IcsTimes::zoneOf(icalproperty* property, icaltimetype time)
{
    if (icaltime_is_utc(time))
        return utc();
    icalparameter* tzidParameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzidParameter)
        return {};
    const char* raw = icalparameter_get_tzid(tzidParameter);
    const QByteArray tzid(raw ? raw : "");
    if (auto found = m_zones.constFind(tzid); found != m_zones.constEnd())
        return *found;
    Zone zone;
    zone.tzid = tzid;
    // The file's own definition wins: it is what the writer meant, whatever the name.
    if (icaltimezone* defined = icalcomponent_get_timezone(m_calendar, tzid.constData())) {
        zone.kind = Zone::Kind::defined;
        zone.defined = defined;
    } else if (QTimeZone::isTimeZoneIdAvailable(tzid)) {
        zone.kind = Zone::Kind::named;
        zone.named = QTimeZone(tzid);
    } else {
        // The kind stays floating, so the time is read as local; the flag lets a caller report it
        // and makes valueIn write UTC.
        zone.unknown = true;
    }
    m_zones.insert(tzid, zone);
    return zone;
}

QDateTime IcsTimes::toDateTime(icaltimetype time, const Zone& zone)
{
    const QDate date(time.year, time.month, time.day);
    // A null or impossible date gives an invalid QDateTime, which callers test with isValid().
    if (!date.isValid())
        return {};
    if (time.is_date)
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);
    // A leap second, 60, is read as 59 because QTime has no second 60.
    const QTime clock(time.hour, time.minute, qBound(0, time.second, 59));
    switch (zone.kind) {
    case Zone::Kind::utc:
        return QDateTime(date, clock, Qt::UTC);
    case Zone::Kind::named:
        return QDateTime(date, clock, zone.named);
    case Zone::Kind::defined: {
        icaltimetype copy = time;
        copy.zone = nullptr;
        // The result is kept as UTC because QDateTime cannot carry a zone defined in the file:
        // 09:00 in a zone two hours ahead becomes 07:00 UTC.
        icaltimezone_convert_time(&copy, zone.defined, icaltimezone_get_utc_timezone());
        const QDate utcDate(copy.year, copy.month, copy.day);
        return QDateTime(utcDate, QTime(copy.hour, copy.minute, qBound(0, copy.second, 59)), Qt::UTC);
    }
    case Zone::Kind::floating:
        break;
    }
    return QDateTime(date, clock, Qt::LocalTime);
}

// Copies the fields as the given QDateTime shows them, without converting, so callers bring it to
// the wanted zone first. Milliseconds are lost.
icaltimetype IcsTimes::wallClock(const QDateTime& time)
{
    icaltimetype t = icaltime_null_time();
    t.year = time.date().year();
    t.month = time.date().month();
    t.day = time.date().day();
    t.hour = time.time().hour();
    t.minute = time.time().minute();
    t.second = time.time().second();
    return t;
}

// The inverse of toDateTime. For an all-day value the date is taken as the instant itself shows
// it, so it must arrive in the time zone in which that day is meant.
icaltimetype IcsTimes::valueIn(const QDateTime& instant, const Zone& zone, bool allDay)
{
    if (allDay) {
        icaltimetype t = icaltime_null_date();
        t.year = instant.date().year();
        t.month = instant.date().month();
        t.day = instant.date().day();
        return t;
    }
    switch (zone.kind) {
    case Zone::Kind::named:
        return wallClock(instant.toTimeZone(zone.named));
    case Zone::Kind::defined: {
        icaltimetype t = wallClock(instant.toUTC());
        icaltimezone_convert_time(&t, icaltimezone_get_utc_timezone(), zone.defined);
        // The value stays a bare wall clock time; the TZID parameter that icsTimeProperty adds
        // names its zone.
        t.zone = nullptr;
        return t;
    }
    case Zone::Kind::floating:
        if (!zone.unknown)
            return wallClock(instant.toLocalTime());
        break; // a zone nobody knows was read as local time: written as the instant instead
    case Zone::Kind::utc:
        break;
    }
    icaltimetype t = wallClock(instant.toUTC());
    // Marks the value as UTC, which libical writes with a trailing Z.
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

QString IcsTimes::occurrenceId(const QDateTime& start, bool allDay)
{
    if (allDay)
        return start.date().toString(QStringLiteral("yyyyMMdd"));
    // 09:00 on 10 March 2024, one hour ahead of UTC, gives 20240310T080000Z, the same from any
    // zone. All-day starts keep their date above, as converting local midnight to UTC could change
    // the day.
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Pairs a value from valueIn with its zone. Kinds not listed become EXDATE.
icalproperty* icsTimeProperty(icalproperty_kind kind, icaltimetype value, const IcsTimes::Zone& zone)
{
    icalproperty* p = nullptr;
    switch (kind) {
    case ICAL_DTSTART_PROPERTY:
        p = icalproperty_new_dtstart(value);
        break;
    case ICAL_DTEND_PROPERTY:
        p = icalproperty_new_dtend(value);
        break;
    case ICAL_RECURRENCEID_PROPERTY:
        p = icalproperty_new_recurrenceid(value);
        break;
    default:
        p = icalproperty_new_exdate(value);
        break;
    }
    const bool zoned = zone.kind == IcsTimes::Zone::Kind::named || zone.kind == IcsTimes::Zone::Kind::defined;
    // Dates, UTC and floating times carry no TZID.
    if (!value.is_date && zoned && !zone.tzid.isEmpty())
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.tzid.constData()));
    return p;
}

} // namespace kairu
