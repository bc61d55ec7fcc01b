/*
 * Turns the bytes of one iCalendar file into store events for a time window. The file is parsed
 * into a component tree, which a FileReader walks twice: first the events with a RECURRENCE-ID,
 * which claim their places in a series, then the masters, whose series are expanded around those
 * places. Occurrences are matched by the identifier IcsTimes makes from their start, so overrides,
 * EXDATE, RRULE and RDATE all have to go through it. What cannot be read is noted as a problem
 * while the remaining events are still returned.
 */
#include "platform/calendarstore/IcsReader.h"

#include "platform/calendarstore/IcsAlarms.h"
#include "platform/calendarstore/IcsProperties.h"
#include "platform/calendarstore/IcsTimes.h"

#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <libical/ical.h>
#include <memory>

namespace kairu {

namespace {

// Bounds the work on a rule whose occurrences lie mostly before the window (a secondly rule from 1970).
constexpr int maxIterations = 500000;

// Frees the whole parsed tree, so component and property pointers taken from it are dead once the
// root goes.
struct ComponentDeleter
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
struct IteratorDeleter
{
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};

using Zone = IcsTimes::Zone;

// Serves one file once: read() moves the collected content out. It borrows the calendar component,
// which the caller must keep alive until read() returns.
class FileReader
{
public:
    FileReader(icalcomponent* calendar, const QString& calendarId, const QString& fileName,
               QDateTime windowStart, QDateTime windowEnd)
        : m_calendar(calendar), m_times(calendar), m_calendarId(calendarId), m_fileName(fileName),
          m_windowStart(std::move(windowStart)), m_windowEnd(std::move(windowEnd))
    {
    }

    IcsFileContent read();

private:
    // Days and seconds are kept apart because a calendar day can last 23 or 25 hours when the
    // clocks change. A length in days must keep the wall clock time, while one in seconds must
    // keep the elapsed time.
    struct Times
    {
        QDateTime start;
        Zone zone;
        bool allDay = false;
        // The length of each occurrence: whole days (nominal) and exact seconds.
        qint64 days = 0;
        qint64 seconds = 0;
    };

    Zone zoneOf(icalproperty* property, icaltimetype time);
    static QDateTime toDateTime(icaltimetype time, const Zone& zone)
    {
        return IcsTimes::toDateTime(time, zone);
    }
    std::optional<Times> timesOf(icalcomponent* event);
    QDateTime endOf(const QDateTime& start, const Times& times) const;
    StoreEvent baseEvent(icalcomponent* event, const QString& uid, bool recurring) const;
    static QString occurrenceId(const QDateTime& start, bool allDay)
    {
        return IcsTimes::occurrenceId(start, allDay);
    }
    void addEvent(StoreEvent event, const QString& occurrence);
    void expand(icalcomponent* master, const Times& times, const QSet<QString>& overridden,
                const QString& uid);
    bool overlapsWindow(const QDateTime& start, const QDateTime& end) const;
    void problem(const QString& reason);

    icalcomponent* m_calendar;
    IcsTimes m_times;
    QString m_calendarId;
    QString m_fileName;
    QDateTime m_windowStart;
    QDateTime m_windowEnd;
    IcsFileContent m_content;
};

// A reason is listed once however often it occurs, so a series with fifty EXDATEs in the same
// unknown zone reports a single problem.
void FileReader::problem(const QString& reason)
{
    if (!m_content.problems.contains(reason))
        m_content.problems.append(reason);
}

// Wraps the lookup in IcsTimes so that an unknown zone is also reported; the time itself is still
// read, as local time.
Zone FileReader::zoneOf(icalproperty* property, icaltimetype time)
{
    const Zone zone = m_times.zoneOf(property, time);
    if (zone.unknown)
        problem(QStringLiteral("unknown time zone \"%1\", read as floating time")
                    .arg(QString::fromUtf8(zone.tzid)));
    return zone;
}

// Gives the start and length of an event, or nothing when DTSTART is missing or unusable. The
// length comes from a valid DTEND, else from DURATION, else from the default for the kind of
// event. It is stored as a length and not as an end so that expand can apply it to each
// occurrence.
std::optional<FileReader::Times> FileReader::timesOf(icalcomponent* event)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return std::nullopt;
    Times times;
    times.allDay = start.is_date;
    times.zone = zoneOf(startProperty, start);
    times.start = toDateTime(start, times.zone);
    if (!times.start.isValid())
        return std::nullopt;

    // DTEND is exclusive: an all-day event from 10 to 12 March lasts 2 days, and a timed one from
    // 09:00 to 10:30 lasts 5400 seconds. An end before the start gives length zero, and an
    // unreadable end falls through to DURATION.
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(endProperty);
        const QDateTime endTime = toDateTime(end, zoneOf(endProperty, end));
        if (endTime.isValid()) {
            if (times.allDay)
                times.days = std::max<qint64>(0, times.start.date().daysTo(endTime.date()));
            else
                times.seconds = std::max<qint64>(0, times.start.secsTo(endTime));
            return times;
        }
    }
    if (icalproperty* durationProperty = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype d = icalproperty_get_duration(durationProperty);
        if (!d.is_neg) {
            // Weeks count as days, so P1W is 7 days and 0 seconds, and P1DT2H is 1 day and 7200
            // seconds. A negative duration leaves both at zero.
            times.days = qint64(d.days) + 7 * qint64(d.weeks);
            times.seconds = qint64(d.hours) * 3600 + qint64(d.minutes) * 60 + d.seconds;
        }
        return times;
    }
    // No end: an all-day event lasts its day, a timed one is an instant.
    if (times.allDay)
        times.days = 1;
    return times;
}

QDateTime FileReader::endOf(const QDateTime& start, const Times& times) const
{
    // An all-day end is built again from the date as local midnight, which keeps it on a day
    // boundary when the clocks change in between.
    if (times.allDay)
        return QDateTime(start.date().addDays(times.days), QTime(0, 0), Qt::LocalTime);
    // Days go first, then exact seconds: 1 day and 7200 seconds from 09:00 ends at 11:00 the next
    // day, even if that night is an hour shorter.
    return start.addDays(times.days).addSecs(times.seconds);
}

bool FileReader::overlapsWindow(const QDateTime& start, const QDateTime& end) const
{
    // The window is half open, so an event ending exactly at its start or beginning exactly at its
    // end is out. An instant has no length to reach past the window start, hence the separate test
    // that lets one exactly at that start in.
    return start < m_windowEnd && (end > m_windowStart || (start == end && start >= m_windowStart));
}

// Fills what the occurrences of a series share; the caller sets the dates and addEvent the
// identifiers. Alarms without a trigger are dropped.
StoreEvent FileReader::baseEvent(icalcomponent* event, const QString& uid, bool recurring) const
{
    StoreEvent e;
    e.uid = uid;
    e.calendarIdentifier = m_calendarId;
    e.title = icsText(event, ICAL_SUMMARY_PROPERTY);
    e.notes = icsText(event, ICAL_DESCRIPTION_PROPERTY);
    e.url = icsText(event, ICAL_URL_PROPERTY);
    e.sessionId = icsXProperty(event, "X-KAIRU-SESSION-ID");
    e.hasRecurrenceRules = recurring;
    e.hasAttendees = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY) != nullptr;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT))
        if (std::optional<StoreAlarm> a = icsAlarm(alarm))
            e.alarms.append(std::move(*a));
    return e;
}

void FileReader::addEvent(StoreEvent event, const QString& occurrence)
{
    event.occurrenceIdentifier = occurrence;
    event.eventIdentifier = storeEventIdentifier(m_calendarId, m_fileName, event.uid, occurrence);
    m_content.events.append(std::move(event));
}

// Adds the occurrences of one series that touch the window. DTSTART, the rules and the RDATEs all
// feed the same lambda, which drops excluded, repeated and outside starts, so the sources may
// overlap freely.
void FileReader::expand(icalcomponent* master, const Times& times, const QSet<QString>& overridden,
                        const QString& uid)
{
    // Built before the loops below because libical keeps one property cursor per component:
    // calling baseEvent inside them would move the cursor they step with.
    const StoreEvent base = baseEvent(master, uid, true);
    QSet<QString> excluded = overridden;
    for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        const QDateTime instant = toDateTime(t, zoneOf(p, t));
        // The identifier takes the form of the series, so for an all-day series only the date of
        // an EXDATE counts. For a timed one the UTC form lets an EXDATE match in whatever zone it
        // is written.
        if (instant.isValid())
            excluded.insert(occurrenceId(instant, times.allDay));
    }

    QSet<QString> seen;
    int inWindow = 0;
    bool capped = false;
    auto take = [&](const QDateTime& start) {
        // Out of the window first: a rule can step through hundreds of thousands of occurrences before it.
        const QDateTime end = endOf(start, times);
        if (!overlapsWindow(start, end))
            return;
        const QString id = occurrenceId(start, times.allDay);
        if (excluded.contains(id) || seen.contains(id))
            return;
        seen.insert(id);
        // Only occurrences that would be added count here, so a series with exactly 10000 in the
        // window is complete and the next one sets the flag that stops the loops.
        if (inWindow >= maxOccurrencesPerWindow) {
            capped = true;
            return;
        }
        ++inWindow;
        StoreEvent occurrence = base;
        occurrence.startDate = start;
        occurrence.endDate = end;
        occurrence.isAllDay = times.allDay;
        addEvent(std::move(occurrence), id);
    };

    take(times.start); // DTSTART is always the first occurrence
    icalproperty* startProperty = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
    icaltimetype wallStart = icalproperty_get_dtstart(startProperty);
    wallStart.zone = nullptr; // iterate on the wall clock of the event's own zone: 09:00 stays 09:00
    // A rule can step through hundreds of thousands of occurrences before the window; those are told apart on
    // the wall clock, two days being more than any zone's offset.
    icaltimetype beforeWindow = icaltime_null_time();
    // An occurrence can begin before the window and still reach into it, so its length is
    // subtracted too. For a two-hour event and a window from 10 March 00:00 UTC, the limit is 7
    // March 22:00. If no usable limit results, the null time stays and nothing is skipped.
    if (const QDateTime earliest = m_windowStart.toUTC().addDays(-times.days - 2).addSecs(-times.seconds);
        earliest.isValid() && earliest.date().year() > 0)
        beforeWindow = IcsTimes::wallClock(earliest);
    for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); p && !capped;
         p = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE)
            continue;
        // UNTIL is compared as an instant here: libical would compare our wall clock against UTC.
        QDateTime until;
        if (!icaltime_is_null_time(rule.until)) {
            const icaltimetype u = rule.until;
            // A date-only UNTIL includes its whole day: 10 March becomes 23:59:59.999 local time
            // on that day. A time without the UTC mark is read in the zone of the event.
            until = u.is_date
                        ? QDateTime(QDate(u.year, u.month, u.day).addDays(1), QTime(0, 0), Qt::LocalTime)
                              .addMSecs(-1)
                        : toDateTime(u, icaltime_is_utc(u) ? IcsTimes::utc() : times.zone);
            // Cleared so that the iterator does not apply a limit of its own; the loop below stops
            // at the converted one.
            rule.until = icaltime_null_time();
        }
        // Iteration begins at DTSTART and not at the window, because a COUNT in the rule also
        // covers the occurrences before the window. A rule for which libical gives no iterator is
        // passed over.
        std::unique_ptr<icalrecur_iterator, IteratorDeleter> it(icalrecur_iterator_new(rule, wallStart));
        if (!it)
            continue;
        int iterations = 0;
        for (icaltimetype next = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(it.get())) {
            // Counted before the skip below, so occurrences ahead of the window use up the
            // allowance as well.
            if (++iterations > maxIterations) {
                capped = true;
                break;
            }
            if (icaltime_compare(next, beforeWindow) < 0)
                continue; // ends before the window whatever the zone: no conversion needed
            const QDateTime start = toDateTime(next, times.zone);
            // The rule yields its starts in ascending order, so the first one past UNTIL or the
            // window ends it. A start equal to UNTIL still belongs to the series.
            if (!start.isValid() || (until.isValid() && start > until) || start >= m_windowEnd)
                break;
            take(start);
            if (capped)
                break;
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY); p && !capped;
         p = icalcomponent_get_next_property(master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        // An RDATE may be a period; only its start is used, and the occurrence gets the length of
        // the master. RDATEs can stand in any order, so one outside the window does not end the
        // loop.
        const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        const QDateTime start = toDateTime(t, zoneOf(p, t));
        if (start.isValid())
            take(start);
    }
    if (capped)
        problem(QStringLiteral("a series has more than %1 occurrences; the rest are left out")
                    .arg(maxOccurrencesPerWindow));
}

IcsFileContent FileReader::read()
{
    // Its events are shown as far as libical read them; the problem keeps the file from being rewritten.
    if (const std::optional<QString> error = icsParseError(m_calendar))
        problem(QStringLiteral("a part of it cannot be read: %1").arg(*error));
    // Overrides first: they take their occurrence out of the series, a cancelled one for good.
    QHash<QString, QSet<QString>> overridden;
    QList<icalcomponent*> masters;
    int eventCount = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        ++eventCount;
        const char* rawUid = icalcomponent_get_uid(event);
        // Events without a UID use the file name instead, which still ties an override to its
        // master in the same file. The second pass must choose the same way.
        const QString uid = rawUid && *rawUid ? QString::fromUtf8(rawUid) : m_fileName;
        icalproperty* recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (!recurrenceId) {
            // Masters wait until the loop ends, because an override may stand after its master in
            // the file.
            masters.append(event);
            continue;
        }
        const std::optional<Times> times = timesOf(event);
        if (!times) {
            problem(QStringLiteral("an event has no valid start (DTSTART)"));
            continue;
        }
        const icaltimetype rid = icalproperty_get_recurrenceid(recurrenceId);
        const QDateTime original = toDateTime(rid, zoneOf(recurrenceId, rid));
        if (!original.isValid()) {
            problem(QStringLiteral("an occurrence has an invalid RECURRENCE-ID"));
            continue;
        }
        const QString id = occurrenceId(original, rid.is_date);
        // Recorded before the status and window checks: an occurrence that was cancelled, or moved
        // out of the window, must still disappear from its original place in the series.
        overridden[uid].insert(id);
        if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
            continue;
        const QDateTime end = endOf(times->start, *times);
        if (!overlapsWindow(times->start, end))
            continue;
        // Marked as recurring whatever rules the override itself carries, since it belongs to a
        // series.
        StoreEvent e = baseEvent(event, uid, true);
        e.startDate = times->start;
        e.endDate = end;
        e.isAllDay = times->allDay;
        // The identifier comes from the original start and not the new one, so it stays the same
        // when the occurrence is moved again.
        addEvent(std::move(e), id);
    }
    if (eventCount == 0)
        problem(QStringLiteral("no event (VEVENT) in the file"));

    for (icalcomponent* event : std::as_const(masters)) {
        const char* rawUid = icalcomponent_get_uid(event);
        const QString uid = rawUid && *rawUid ? QString::fromUtf8(rawUid) : m_fileName;
        const std::optional<Times> times = timesOf(event);
        if (!times) {
            problem(QStringLiteral("an event has no valid start (DTSTART)"));
            continue;
        }
        const bool recurring = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
                               icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        if (recurring) {
            expand(event, *times, overridden.value(uid), uid);
            continue;
        }
        const QDateTime end = endOf(times->start, *times);
        if (!overlapsWindow(times->start, end))
            continue;
        StoreEvent e = baseEvent(event, uid, false);
        e.startDate = times->start;
        e.endDate = end;
        e.isAllDay = times->allDay;
        addEvent(std::move(e), {});
    }
    return std::move(m_content);
}

} // namespace

// The zero byte after each part keeps the boundaries distinct: "ab" with "c" hashes differently
// from "a" with "bc". The first 20 bytes of the digest give 40 hex digits. Changing the parts or
// their order changes every identifier.
QString storeEventIdentifier(const QString& calendarId, const QString& fileName, const QString& uid,
                             const QString& occurrenceId)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {calendarId, fileName, uid, occurrenceId}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().left(20).toHex());
}

IcsFileContent readIcsFile(const QByteArray& data, const QString& calendarId, const QString& fileName,
                           const QDateTime& windowStart, const QDateTime& windowEnd)
{
    std::unique_ptr<icalcomponent, ComponentDeleter> root(icalparser_parse_string(data.constData()));
    // Text with several top-level components comes back from libical under another root kind, so
    // it is refused here too.
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return {{}, {QStringLiteral("not an iCalendar file")}, {}};
    // The tree must outlive the reader; the content holds its own strings and stays valid after
    // the tree is freed.
    IcsFileContent content = FileReader(root.get(), calendarId, fileName, windowStart, windowEnd).read();
    if (icalproperty* prodid = icalcomponent_get_first_property(root.get(), ICAL_PRODID_PROPERTY))
        if (const char* text = icalproperty_get_prodid(prodid))
            content.productId = QString::fromUtf8(text);
    return content;
}

} // namespace kairu
