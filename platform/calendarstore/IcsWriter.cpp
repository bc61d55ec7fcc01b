#include "platform/calendarstore/IcsWriter.h"

#include "platform/calendarstore/IcsAlarms.h"
#include "platform/calendarstore/IcsLayout.h"
#include "platform/calendarstore/IcsProperties.h"
#include "platform/calendarstore/IcsReader.h"
#include "platform/calendarstore/IcsTimes.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QTimeZone>
#include <memory>

namespace kairu {

namespace {

struct CalendarDeleter
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, CalendarDeleter>;

const QString unreadableFile = QStringLiteral("The calendar file cannot be read.");

QByteArray serialise(icalcomponent* component)
{
    char* text = icalcomponent_as_ical_string_r(component);
    QByteArray data(text ? text : "");
    free(text);
    return data;
}

// The file being changed: parsed, to find components and to read its times, and laid out, so that only the
// components a change touches are written anew and every other byte stays as it was.
class IcsEdit
{
public:
    explicit IcsEdit(const QByteArray& existing);

    std::optional<QString> error() const { return m_error; }
    icalcomponent* calendar() const { return m_calendar.get(); }
    IcsTimes& times() { return m_times; }

    // `c` was changed: it is written anew where it stands.
    void changed(icalcomponent* c) { m_changed.insert(c); }
    // `c` goes from the file (and is freed).
    void cut(icalcomponent* c);
    // A new component of the calendar, written just after `after` when given (an override beside its
    // series), else before the calendar's end.
    void append(icalcomponent* c, icalcomponent* after = nullptr);
    // A new VTIMEZONE, written before the first component that needs it.
    void appendZone(icalcomponent* zone);
    // Whether anything but time zones is left.
    bool holdsEntries() const;
    QByteArray result() const;

private:
    QByteArray textOf(icalcomponent* c) const;

    QByteArray m_text;
    Component m_calendar;
    IcsTimes m_times{nullptr};
    std::optional<IcsLayout> m_layout;
    QList<icalcomponent*> m_components;         // but time zones, in file order
    QHash<icalcomponent*, qsizetype> m_blockOf; // where each of them stands in m_layout
    QSet<icalcomponent*> m_changed;
    QSet<qsizetype> m_cut; // blocks
    QList<icalcomponent*> m_added;
    QHash<qsizetype, QList<icalcomponent*>> m_addedAfter; // by the block they follow
    QList<icalcomponent*> m_addedZones;
    std::optional<QString> m_error;
};

IcsEdit::IcsEdit(const QByteArray& existing) : m_text(existing)
{
    if (existing.isEmpty()) {
        m_calendar.reset(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(m_calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(m_calendar.get(), icalproperty_new_prodid(kairuProductId));
        m_times = IcsTimes(m_calendar.get());
        return;
    }
    m_calendar.reset(icalparser_parse_string(existing.constData()));
    m_layout = IcsLayout::of(existing);
    if (!m_calendar || icalcomponent_isa(m_calendar.get()) != ICAL_VCALENDAR_COMPONENT || !m_layout) {
        m_error = unreadableFile;
        return;
    }
    // Written back, what libical dropped would be lost for good.
    if (icsParseError(m_calendar.get())) {
        m_error = QStringLiteral("The calendar file was not read whole, so it is kept as it is.");
        return;
    }
    m_times = IcsTimes(m_calendar.get());
    // libical lists time zones first; they are never changed here, so only the other components are paired
    // with their blocks.
    for (icalcomponent* c = icalcomponent_get_first_component(m_calendar.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(m_calendar.get(), ICAL_ANY_COMPONENT))
        if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT)
            m_components.append(c);
    QList<qsizetype> blocks;
    for (qsizetype i = 0; i < m_layout->components.size(); ++i)
        if (m_layout->components[i].name != "VTIMEZONE")
            blocks.append(i);
    // Each component must be the block at its place, or a change would land on another one's bytes.
    bool paired = m_components.size() == blocks.size();
    for (qsizetype i = 0; paired && i < m_components.size(); ++i) {
        const icalcomponent_kind kind = icalcomponent_isa(m_components[i]);
        const QByteArray& name = m_layout->components[blocks[i]].name;
        paired = kind == ICAL_X_COMPONENT ? name.startsWith("X-")
                                          : QByteArray(icalcomponent_kind_to_string(kind)) == name;
        m_blockOf.insert(m_components[i], blocks[i]);
    }
    if (!paired)
        m_error = unreadableFile;
}

void IcsEdit::cut(icalcomponent* c)
{
    if (const auto at = m_blockOf.constFind(c); at != m_blockOf.cend()) {
        m_cut.insert(*at);
        m_blockOf.erase(at);
    } else {
        m_added.removeAll(c);
        for (QList<icalcomponent*>& added : m_addedAfter)
            added.removeAll(c);
    }
    m_changed.remove(c);
    icalcomponent_remove_component(m_calendar.get(), c);
    icalcomponent_free(c);
}

void IcsEdit::append(icalcomponent* c, icalcomponent* after)
{
    icalcomponent_add_component(m_calendar.get(), c);
    if (const auto at = m_blockOf.constFind(after); after && at != m_blockOf.cend())
        m_addedAfter[*at].append(c);
    else
        m_added.append(c);
}

void IcsEdit::appendZone(icalcomponent* zone)
{
    icalcomponent_add_component(m_calendar.get(), zone);
    m_addedZones.append(zone);
}

bool IcsEdit::holdsEntries() const
{
    for (icalcomponent* c = icalcomponent_get_first_component(m_calendar.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(m_calendar.get(), ICAL_ANY_COMPONENT))
        if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT)
            return true;
    return false;
}

QByteArray IcsEdit::textOf(icalcomponent* c) const
{
    QByteArray text = serialise(c);
    if (m_layout && m_layout->lineBreak != "\r\n")
        text.replace("\r\n", m_layout->lineBreak);
    return text;
}

QByteArray IcsEdit::result() const
{
    if (!m_layout)
        return serialise(m_calendar.get());
    QHash<qsizetype, icalcomponent*> changedAt;
    for (icalcomponent* c : m_changed)
        if (const auto at = m_blockOf.constFind(c); at != m_blockOf.cend())
            changedAt.insert(*at, c);
    QByteArray zones;
    for (icalcomponent* zone : m_addedZones)
        zones += textOf(zone);
    QByteArray out;
    out.reserve(m_text.size() + 1024);
    qsizetype at = 0;
    for (qsizetype i = 0; i < m_layout->components.size(); ++i) {
        const IcsLayout::Block& block = m_layout->components[i];
        out += QByteArrayView(m_text).sliced(at, block.begin - at);
        at = block.end;
        if (!zones.isEmpty() && block.name != "VTIMEZONE")
            out += std::exchange(zones, {});
        if (m_cut.contains(i))
            continue;
        if (icalcomponent* c = changedAt.value(i))
            out += textOf(c);
        else
            out += QByteArrayView(m_text).sliced(block.begin, block.end - block.begin);
        for (icalcomponent* c : m_addedAfter.value(i))
            out += textOf(c);
    }
    out += QByteArrayView(m_text).sliced(at, m_layout->calendarEnd - at);
    out += zones;
    for (icalcomponent* c : m_added)
        out += textOf(c);
    out += QByteArrayView(m_text).sliced(m_layout->calendarEnd);
    return out;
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
    if (icsText(c, kind) == value)
        return; // as it stands, with its parameters (LANGUAGE, ALTREP)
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
    QList<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
        if (const char* x = icalproperty_get_x_name(p); x && qstrcmp(x, name) == 0)
            found.append(p);
    if (found.size() == 1 && QString::fromUtf8(icalproperty_get_x(found.first())) == value)
        return;
    for (icalproperty* p : std::as_const(found)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    if (value.isEmpty())
        return;
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

bool sameUid(icalcomponent* c, const QString& uid)
{
    const char* raw = icalcomponent_get_uid(c);
    return QString::fromUtf8(raw ? raw : "") == uid;
}

// The occurrence id of an override's RECURRENCE-ID, resolved as the reader resolves it.
QString occurrenceIdOf(IcsTimes& times, icalproperty* recurrenceId)
{
    const icaltimetype t = icalproperty_get_recurrenceid(recurrenceId);
    return IcsTimes::occurrenceId(times.instantOf(recurrenceId, t), t.is_date);
}

// The series' own VEVENT and the override of `occurrenceId`, when there are.
std::pair<icalcomponent*, icalcomponent*> find(IcsEdit& edit, const QString& uid, const QString& occurrenceId)
{
    icalcomponent* master = nullptr;
    icalcomponent* override_ = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(edit.calendar(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(edit.calendar(), ICAL_VEVENT_COMPONENT)) {
        if (!sameUid(c, uid))
            continue;
        icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (!rid)
            master = c;
        else if (!occurrenceId.isEmpty() && occurrenceIdOf(edit.times(), rid) == occurrenceId)
            override_ = c;
    }
    return {master, override_};
}

// The series' start zone and form: an occurrence is named in them (RECURRENCE-ID, EXDATE), as RFC 5545 asks.
icalproperty* occurrenceProperty(IcsEdit& edit, icalcomponent* master, icalproperty_kind kind,
                                 const QString& occurrenceId)
{
    IcsTimes::Zone zone;
    bool allDay = occurrenceId.size() == 8;
    if (icalproperty* start = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY)) {
        const icaltimetype t = icalproperty_get_dtstart(start);
        zone = edit.times().zoneOf(start, t);
        allDay = t.is_date;
    }
    const QDate date = QDate::fromString(occurrenceId.left(8), QStringLiteral("yyyyMMdd"));
    const QDateTime instant =
        occurrenceId.size() == 8
            ? QDateTime(date, QTime(0, 0), Qt::LocalTime)
            : QDateTime(date, QTime::fromString(occurrenceId.mid(9, 6), QStringLiteral("HHmmss")), Qt::UTC);
    return icsTimeProperty(kind, IcsTimes::valueIn(instant, zone, allDay), zone);
}

// The times a component holds now, as the reader reads them.
struct HeldTimes
{
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    IcsTimes::Zone zone;
};

std::optional<HeldTimes> heldTimes(IcsEdit& edit, icalcomponent* c)
{
    icalproperty* startProperty = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    HeldTimes held;
    held.allDay = start.is_date;
    held.zone = edit.times().zoneOf(startProperty, start);
    held.start = IcsTimes::toDateTime(start, held.zone);
    if (!held.start.isValid())
        return std::nullopt;
    held.end = held.allDay ? held.start.addDays(1) : held.start;
    if (icalproperty* endProperty = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(endProperty);
        held.end = edit.times().instantOf(endProperty, end);
    } else if (icalproperty* duration = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype d = icalproperty_get_duration(duration);
        held.end = d.is_neg ? held.start
                            : held.start.addDays(qint64(d.days) + 7 * qint64(d.weeks))
                                  .addSecs(qint64(d.hours) * 3600 + qint64(d.minutes) * 60 + d.seconds);
    }
    return held;
}

bool sameTime(const QDateTime& a, const QDateTime& b, bool allDay)
{
    return allDay ? a.date() == b.date() : a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
}

// The zone new times of `event` are written in: the one its start is held in already, else the named zone
// it carries, else UTC. Never floating: another program would read it at its own local time. A named zone
// the file does not define gets its VTIMEZONE.
IcsTimes::Zone zoneToWrite(IcsEdit& edit, const std::optional<HeldTimes>& held, const StoreEvent& event)
{
    const IcsTimes::Zone utc = IcsTimes::utc();
    IcsTimes::Zone zone = utc;
    if (held && held->zone.kind != IcsTimes::Zone::Kind::floating) {
        zone = held->zone;
    } else if (event.startDate.timeSpec() == Qt::TimeZone && event.startDate.timeZone().isValid()) {
        zone.kind = IcsTimes::Zone::Kind::named;
        zone.named = event.startDate.timeZone();
        zone.tzid = zone.named.id();
    }
    if (zone.kind != IcsTimes::Zone::Kind::named ||
        icalcomponent_get_timezone(edit.calendar(), zone.tzid.constData()))
        return zone;
    icaltimezone* known = icaltimezone_get_builtin_timezone(zone.tzid.constData());
    icalcomponent* definition = known ? icaltimezone_get_component(known) : nullptr;
    if (!definition)
        return utc;
    icalcomponent* copy = icalcomponent_new_clone(definition);
    // Under the name the events use, not libical's own prefix.
    removeAll(copy, ICAL_TZID_PROPERTY);
    icalcomponent_add_property(copy, icalproperty_new_tzid(zone.tzid.constData()));
    edit.appendZone(copy);
    return zone;
}

void setTimes(IcsEdit& edit, icalcomponent* c, const StoreEvent& event)
{
    const std::optional<HeldTimes> held = heldTimes(edit, c);
    const bool sameStart =
        held && held->allDay == event.isAllDay && sameTime(held->start, event.startDate, event.isAllDay);
    if (sameStart && sameTime(held->end, event.endDate, event.isAllDay))
        return; // as written, in its own zone and form
    const IcsTimes::Zone zone = zoneToWrite(edit, held, event);
    // A start kept beside a new end must be in the end's form: a floating one is written anew.
    const bool keepStart = sameStart && (event.isAllDay || held->zone.kind != IcsTimes::Zone::Kind::floating);
    if (!keepStart) {
        removeAll(c, ICAL_DTSTART_PROPERTY);
        icalcomponent_add_property(
            c, icsTimeProperty(ICAL_DTSTART_PROPERTY,
                               IcsTimes::valueIn(event.startDate, zone, event.isAllDay), zone));
    }
    removeAll(c, ICAL_DTEND_PROPERTY);
    removeAll(c, ICAL_DURATION_PROPERTY);
    QDateTime end = event.endDate;
    if (event.isAllDay && end.date() <= event.startDate.date())
        end = event.startDate.addDays(1);
    icalcomponent_add_property(
        c, icsTimeProperty(ICAL_DTEND_PROPERTY, IcsTimes::valueIn(end, zone, event.isAllDay), zone));
}

// The event's alarms: one that reads as an alarm it already has keeps that VALARM as it is (its relation to
// the end, repeats, texts); the others are new. VALARMs the store cannot read stay.
void setAlarms(icalcomponent* c, const StoreEvent& event)
{
    QList<icalcomponent*> held;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        if (icsAlarm(a))
            held.append(a);
    for (icalcomponent* a : std::as_const(held))
        icalcomponent_remove_component(c, a);
    for (const StoreAlarm& alarm : event.alarms) {
        const auto same = std::find_if(held.begin(), held.end(),
                                       [&](icalcomponent* a) { return a && icsAlarm(a) == alarm; });
        if (same != held.end()) {
            icalcomponent_add_component(c, std::exchange(*same, nullptr));
            continue;
        }
        icalcomponent_add_component(c, newIcsAlarm(alarm, event.title));
    }
    for (icalcomponent* a : std::as_const(held))
        if (a)
            icalcomponent_free(a);
}

void writeFields(IcsEdit& edit, icalcomponent* c, const StoreEvent& event, const QDateTime& stamp)
{
    setText(c, ICAL_SUMMARY_PROPERTY, event.title);
    setText(c, ICAL_DESCRIPTION_PROPERTY, event.notes);
    setText(c, ICAL_URL_PROPERTY, event.url);
    setX(c, "X-KAIRU-SESSION-ID", event.sessionId);
    removeAll(c, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(IcsTimes::valueIn(stamp, IcsTimes::utc(), false)));
    setTimes(edit, c, event);
    setAlarms(c, event);
    edit.changed(c);
}

} // namespace

tl::expected<QByteArray, QString> icsWithEvent(const QByteArray& existing, const StoreEvent& event,
                                               const QDateTime& stamp)
{
    IcsEdit edit(existing);
    if (auto error = edit.error())
        return tl::unexpected(*error);
    auto [master, override_] = find(edit, event.uid, event.occurrenceIdentifier);
    icalcomponent* target = event.occurrenceIdentifier.isEmpty() ? master : override_;
    if (!target && !event.occurrenceIdentifier.isEmpty()) {
        if (!master)
            return tl::unexpected(QStringLiteral("The repeating event is no longer in its file."));
        // A new override starts as a copy of the series without its rules.
        target = icalcomponent_new_clone(master);
        removeAll(target, ICAL_RRULE_PROPERTY);
        removeAll(target, ICAL_RDATE_PROPERTY);
        removeAll(target, ICAL_EXDATE_PROPERTY);
        icalcomponent_add_property(
            target, occurrenceProperty(edit, master, ICAL_RECURRENCEID_PROPERTY, event.occurrenceIdentifier));
        edit.append(target, master);
    }
    if (!target) {
        target = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(target, icalproperty_new_uid(event.uid.toUtf8().constData()));
        edit.append(target);
    }
    writeFields(edit, target, event, stamp);
    return edit.result();
}

tl::expected<QByteArray, QString> icsWithoutOccurrence(const QByteArray& existing, const QString& uid,
                                                       const QString& occurrenceId)
{
    IcsEdit edit(existing);
    if (auto error = edit.error())
        return tl::unexpected(*error);
    auto [master, override_] = find(edit, uid, occurrenceId);
    if (!master)
        return tl::unexpected(QStringLiteral("The repeating event is no longer in its file."));
    if (override_)
        edit.cut(override_);
    icalcomponent_add_property(master, occurrenceProperty(edit, master, ICAL_EXDATE_PROPERTY, occurrenceId));
    edit.changed(master);
    return edit.result();
}

tl::expected<QByteArray, QString> icsWithoutEvent(const QByteArray& existing, const QString& uid)
{
    IcsEdit edit(existing);
    if (auto error = edit.error())
        return tl::unexpected(*error);
    QList<icalcomponent*> doomed;
    for (icalcomponent* c = icalcomponent_get_first_component(edit.calendar(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(edit.calendar(), ICAL_VEVENT_COMPONENT))
        if (sameUid(c, uid))
            doomed.append(c);
    if (doomed.isEmpty())
        return tl::unexpected(QStringLiteral("The event is no longer in its file."));
    for (icalcomponent* c : std::as_const(doomed))
        edit.cut(c);
    return edit.holdsEntries() ? edit.result() : QByteArray();
}

} // namespace kairu
