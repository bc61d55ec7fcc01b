#include "platform/calendarstore/IcsWriter.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <libical/ical.h>
#include <memory>

namespace kairu {

namespace {

struct CalendarDeleter
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, CalendarDeleter>;

tl::expected<Component, QString> parse(const QByteArray& existing)
{
    if (existing.isEmpty()) {
        Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kairu//Calendar//EN"));
        return calendar;
    }
    Component calendar(icalparser_parse_string(existing.constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return tl::unexpected(QStringLiteral("The calendar file cannot be read."));
    return calendar;
}

QByteArray serialise(icalcomponent* calendar)
{
    char* text = icalcomponent_as_ical_string_r(calendar);
    QByteArray data(text ? text : "");
    free(text);
    return data;
}

icaltimetype dateOf(const QDate& date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

icaltimetype utcOf(const QDateTime& instant)
{
    const QDateTime utc = instant.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// A time as the event holds it: a date, a wall clock in a named zone, a floating wall clock, or UTC.
icalproperty* timeProperty(icalproperty_kind kind, const QDateTime& time, bool allDay)
{
    icaltimetype t;
    QByteArray zone;
    if (allDay) {
        t = dateOf(time.date());
    } else if (time.timeSpec() == Qt::TimeZone || time.timeSpec() == Qt::LocalTime) {
        t = icaltime_null_time();
        t.year = time.date().year();
        t.month = time.date().month();
        t.day = time.date().day();
        t.hour = time.time().hour();
        t.minute = time.time().minute();
        t.second = time.time().second();
        if (time.timeSpec() == Qt::TimeZone)
            zone = time.timeZone().id();
    } else {
        t = utcOf(time);
    }
    icalproperty* p = kind == ICAL_DTSTART_PROPERTY ? icalproperty_new_dtstart(t) : icalproperty_new_dtend(t);
    if (!zone.isEmpty())
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.constData()));
    return p;
}

void removeAll(icalcomponent* c, icalproperty_kind kind)
{
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

void setText(icalcomponent* c, icalproperty_kind kind, const QString& value)
{
    removeAll(c, kind);
    if (value.isEmpty())
        return;
    const QByteArray utf8 = value.toUtf8();
    icalproperty* p = kind == ICAL_SUMMARY_PROPERTY       ? icalproperty_new_summary(utf8.constData())
                      : kind == ICAL_DESCRIPTION_PROPERTY ? icalproperty_new_description(utf8.constData())
                                                          : icalproperty_new_url(utf8.constData());
    icalcomponent_add_property(c, p);
}

// Our own property `name` set to `value` alone, or gone when the value is empty.
void setX(icalcomponent* c, const char* name, const QString& value)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;) {
        icalproperty* next = icalcomponent_get_next_property(c, ICAL_X_PROPERTY);
        if (const char* x = icalproperty_get_x_name(p); x && qstrcmp(x, name) == 0) {
            icalcomponent_remove_property(c, p);
            icalproperty_free(p);
        }
        p = next;
    }
    if (value.isEmpty())
        return;
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// The occurrence id of an override's RECURRENCE-ID, as the reader forms it.
QString occurrenceIdOf(icalproperty* recurrenceId)
{
    const icaltimetype t = icalproperty_get_recurrenceid(recurrenceId);
    if (t.is_date)
        return QDate(t.year, t.month, t.day).toString(QStringLiteral("yyyyMMdd"));
    QDateTime instant(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, qBound(0, t.second, 59)),
                      Qt::UTC);
    if (!icaltime_is_utc(t)) {
        icalparameter* tzid = icalproperty_get_first_parameter(recurrenceId, ICAL_TZID_PARAMETER);
        const QByteArray id = tzid ? QByteArray(icalparameter_get_tzid(tzid)) : QByteArray();
        instant =
            QDateTime(instant.date(), instant.time(),
                      QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone::systemTimeZone());
    }
    return instant.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

icalproperty* recurrenceIdFor(const QString& occurrenceId)
{
    if (occurrenceId.size() == 8)
        return icalproperty_new_recurrenceid(
            dateOf(QDate::fromString(occurrenceId, QStringLiteral("yyyyMMdd"))));
    const QDateTime instant = QDateTime::fromString(occurrenceId, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return icalproperty_new_recurrenceid(utcOf(QDateTime(instant.date(), instant.time(), Qt::UTC)));
}

bool sameUid(icalcomponent* c, const QString& uid)
{
    const char* raw = icalcomponent_get_uid(c);
    return QString::fromUtf8(raw ? raw : "") == uid;
}

// The series' own VEVENT and the override of `occurrenceId`, when there are.
std::pair<icalcomponent*, icalcomponent*> find(icalcomponent* calendar, const QString& uid,
                                               const QString& occurrenceId)
{
    icalcomponent* master = nullptr;
    icalcomponent* override_ = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (!sameUid(c, uid))
            continue;
        icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (!rid)
            master = c;
        else if (!occurrenceId.isEmpty() && occurrenceIdOf(rid) == occurrenceId)
            override_ = c;
    }
    return {master, override_};
}

void writeFields(icalcomponent* c, const StoreEvent& event, const QDateTime& stamp)
{
    setText(c, ICAL_SUMMARY_PROPERTY, event.title);
    setText(c, ICAL_DESCRIPTION_PROPERTY, event.notes);
    setText(c, ICAL_URL_PROPERTY, event.url);
    setX(c, "X-KAIRU-SESSION-ID", event.sessionId);
    removeAll(c, ICAL_DTSTART_PROPERTY);
    removeAll(c, ICAL_DTEND_PROPERTY);
    removeAll(c, ICAL_DURATION_PROPERTY);
    removeAll(c, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(utcOf(stamp)));
    icalcomponent_add_property(c, timeProperty(ICAL_DTSTART_PROPERTY, event.startDate, event.isAllDay));
    icalcomponent_add_property(c, timeProperty(ICAL_DTEND_PROPERTY, event.endDate, event.isAllDay));
    while (icalcomponent* alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(c, alarm);
        icalcomponent_free(alarm);
    }
    for (const StoreAlarm& a : event.alarms) {
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        const QByteArray title = event.title.toUtf8();
        switch (a.type) {
        case StoreAlarmType::display:
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(alarm, icalproperty_new_description(title.constData()));
            break;
        case StoreAlarmType::audio:
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_AUDIO));
            if (!a.soundName.isEmpty()) {
                icalattach* sound = icalattach_new_from_url(a.soundName.toUtf8().constData());
                icalcomponent_add_property(alarm, icalproperty_new_attach(sound));
                icalattach_unref(sound);
            }
            break;
        case StoreAlarmType::email:
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_EMAIL));
            icalcomponent_add_property(alarm, icalproperty_new_summary(title.constData()));
            icalcomponent_add_property(alarm, icalproperty_new_description(title.constData()));
            icalcomponent_add_property(
                alarm, icalproperty_new_attendee(("mailto:" + a.emailAddress).toUtf8().constData()));
            break;
        }
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        if (a.absoluteDate) {
            trigger.time = utcOf(*a.absoluteDate);
        } else {
            const double offset = a.relativeOffset.value_or(0);
            trigger.duration = icaldurationtype_from_int(int(offset)); // whole seconds, toward zero
            if (offset != std::trunc(offset)) {
                icalproperty* exact = icalproperty_new_x(QByteArray::number(offset, 'g', 17).constData());
                icalproperty_set_x_name(exact, "X-KAIRU-RELATIVE-OFFSET");
                icalcomponent_add_property(alarm, exact);
            }
        }
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(c, alarm);
    }
}

} // namespace

tl::expected<QByteArray, QString> icsWithEvent(const QByteArray& existing, const StoreEvent& event,
                                               const QDateTime& stamp)
{
    auto calendar = parse(existing);
    if (!calendar)
        return tl::unexpected(calendar.error());
    auto [master, override_] = find(calendar->get(), event.uid, event.occurrenceIdentifier);
    icalcomponent* target = event.occurrenceIdentifier.isEmpty() ? master : override_;
    if (!target && !event.occurrenceIdentifier.isEmpty()) {
        if (!master)
            return tl::unexpected(QStringLiteral("The repeating event is no longer in its file."));
        // A new override starts as a copy of the series without its rules.
        target = icalcomponent_new_clone(master);
        removeAll(target, ICAL_RRULE_PROPERTY);
        removeAll(target, ICAL_RDATE_PROPERTY);
        removeAll(target, ICAL_EXDATE_PROPERTY);
        icalcomponent_add_property(target, recurrenceIdFor(event.occurrenceIdentifier));
        icalcomponent_add_component(calendar->get(), target);
    }
    if (!target) {
        target = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(target, icalproperty_new_uid(event.uid.toUtf8().constData()));
        icalcomponent_add_component(calendar->get(), target);
    }
    writeFields(target, event, stamp);
    return serialise(calendar->get());
}

tl::expected<QByteArray, QString> icsWithoutOccurrence(const QByteArray& existing, const QString& uid,
                                                       const QString& occurrenceId)
{
    auto calendar = parse(existing);
    if (!calendar)
        return tl::unexpected(calendar.error());
    auto [master, override_] = find(calendar->get(), uid, occurrenceId);
    if (override_) {
        icalcomponent_remove_component(calendar->get(), override_);
        icalcomponent_free(override_);
    }
    if (!master)
        return tl::unexpected(QStringLiteral("The repeating event is no longer in its file."));
    icalproperty* rid = recurrenceIdFor(occurrenceId);
    icalcomponent_add_property(master, icalproperty_new_exdate(icalproperty_get_recurrenceid(rid)));
    icalproperty_free(rid);
    return serialise(calendar->get());
}

} // namespace kairu
