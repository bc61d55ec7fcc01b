/*
 * Translates alarms both ways between libical VALARM components and StoreAlarm records. A trigger
 * is either an absolute UTC time or an offset from the event's start or end, and in both
 * directions a null trigger time marks the offset form. TRIGGER holds whole seconds, so the writer
 * adds an X- property for a fractional offset and the reader accepts it only when the two match.
 * The action decides which other properties are read or written.
 */
#include "platform/calendarstore/IcsAlarms.h"

#include "platform/calendarstore/IcsProperties.h"
#include "platform/calendarstore/IcsTimes.h"

#include <QByteArray>
#include <cmath>

namespace kairu {

namespace {

// Shared by reader and writer: renaming it makes fractions in files already written unreadable,
// leaving their offsets at whole seconds.
const char* const exactOffsetName = "X-KAIRU-RELATIVE-OFFSET";

} // namespace

std::optional<StoreAlarm> icsAlarm(icalcomponent* valarm)
{
    icalproperty* trigger = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return std::nullopt;
    const icaltriggertype t = icalproperty_get_trigger(trigger);
    StoreAlarm a;
    // A set time wins over the duration, and RELATED is looked at only for an offset, since an
    // absolute time is tied to neither start nor end.
    if (!icaltime_is_null_time(t.time)) {
        a.absoluteDate = IcsTimes::toDateTime(t.time, IcsTimes::utc());
    } else {
        const int seconds = icaldurationtype_as_int(t.duration);
        a.relativeOffset = double(seconds);
        // iCalendar counts whole seconds; our own property keeps the fraction while the trigger agrees.
        bool ok = false;
        const double precise = icsXProperty(valarm, exactOffsetName).toDouble(&ok);
        // With a trigger of -900 seconds, -900.5 truncates to -900 and is used; if another program
        // moves the trigger to -600, the stale -900.5 is ignored. The finite check must come
        // before the cast, because converting NaN or infinity to an integer is undefined.
        if (ok && std::isfinite(precise) && qint64(precise) == seconds)
            a.relativeOffset = precise;
        if (icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER))
            a.relatedToEnd = icalparameter_get_related(related) == ICAL_RELATED_END;
    }
    icalproperty* action = icalcomponent_get_first_property(valarm, ICAL_ACTION_PROPERTY);
    // An alarm without ACTION is handled as DISPLAY, and DISPLAY or an unlisted action keeps the
    // type StoreAlarm starts with.
    switch (action ? icalproperty_get_action(action) : ICAL_ACTION_DISPLAY) {
    case ICAL_ACTION_AUDIO:
        a.type = StoreAlarmType::audio;
        if (icalproperty* attach = icalcomponent_get_first_property(valarm, ICAL_ATTACH_PROPERTY)) {
            icalattach* value = icalproperty_get_attach(attach);
            if (value && icalattach_get_is_url(value))
                a.soundName = QString::fromUtf8(icalattach_get_url(value));
        }
        break;
    case ICAL_ACTION_EMAIL:
        a.type = StoreAlarmType::email;
        if (icalproperty* attendee = icalcomponent_get_first_property(valarm, ICAL_ATTENDEE_PROPERTY)) {
            const char* raw = icalproperty_get_attendee(attendee);
            a.emailAddress = QString::fromUtf8(raw ? raw : "");
            // The scheme is matched in any case and its 7 characters removed; newIcsAlarm puts it
            // back.
            if (a.emailAddress.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
                a.emailAddress.remove(0, 7);
        }
        break;
    default:
        break;
    }
    return a;
}

// The caller owns the returned component until it adds it to a parent; the properties added here
// belong to the component.
icalcomponent* newIcsAlarm(const StoreAlarm& a, const QString& title)
{
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    const QByteArray text = title.toUtf8();
    switch (a.type) {
    case StoreAlarmType::display:
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(text.constData()));
        break;
    case StoreAlarmType::audio:
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_AUDIO));
        if (!a.soundName.isEmpty()) {
            icalattach* sound = icalattach_new_from_url(a.soundName.toUtf8().constData());
            icalcomponent_add_property(alarm, icalproperty_new_attach(sound));
            // The property holds its own reference to the attachment, so the one from its creation
            // is dropped here.
            icalattach_unref(sound);
        }
        break;
    case StoreAlarmType::email:
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_EMAIL));
        icalcomponent_add_property(alarm, icalproperty_new_summary(text.constData()));
        icalcomponent_add_property(alarm, icalproperty_new_description(text.constData()));
        icalcomponent_add_property(
            alarm, icalproperty_new_attendee(("mailto:" + a.emailAddress).toUtf8().constData()));
        break;
    }
    // Both halves start null and just one is filled below, which is how libical chooses between a
    // date-time and a duration.
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    icalproperty* triggerProperty = nullptr;
    if (a.absoluteDate) {
        trigger.time = IcsTimes::valueIn(*a.absoluteDate, IcsTimes::utc(), false);
        triggerProperty = icalproperty_new_trigger(trigger);
    } else {
        const double offset = a.relativeOffset.value_or(0);
        trigger.duration = icaldurationtype_from_int(int(offset)); // whole seconds, toward zero
        // An offset of -900.5 gives a trigger of -900 seconds plus this property, while -900 gives
        // the trigger alone. Seventeen significant digits bring a double back unchanged.
        if (offset != std::trunc(offset)) {
            icalproperty* exact = icalproperty_new_x(QByteArray::number(offset, 'g', 17).constData());
            icalproperty_set_x_name(exact, exactOffsetName);
            icalcomponent_add_property(alarm, exact);
        }
        triggerProperty = icalproperty_new_trigger(trigger);
        if (a.relatedToEnd)
            icalproperty_add_parameter(triggerProperty, icalparameter_new_related(ICAL_RELATED_END));
    }
    icalcomponent_add_property(alarm, triggerProperty);
    return alarm;
}

} // namespace kairu
