/*
 * Checks the three functions that change a calendar file's text: icsWithEvent, icsWithoutEvent and
 * icsWithoutOccurrence. Each takes the original bytes and returns either new bytes or an error
 * text, and the tests read the new bytes back through readIcsFile to see what a later reader would
 * find. Beyond the changed event, they check that the bytes of other components stay the same,
 * that a file read only in part is refused, and that times and alarms keep their meaning. One
 * check asks libical directly, so that a mistake shared by reader and writer does not pass. Tests
 * that switch the process-wide time zone put it to UTC when they end.
 */
#include "IcsText.h"
#include "platform/calendarstore/IcsReader.h"
#include "platform/calendarstore/IcsWriter.h"

#include <QtTest>
#include <ctime>
#include <libical/ical.h>

using namespace kairu;
using kairu::test::icsFile;
using kairu::test::vevent;

namespace {

const QDateTime windowStart(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
const QDateTime windowEnd(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
// Passed to each icsWithEvent call as its time stamp, a fixed value so that results do not depend
// on the clock.
const QDateTime stamp(QDate(2025, 2, 1), QTime(8, 0), Qt::UTC);

// Returns the events sorted by start, so tests can pick them by index in time order. Problems are
// only printed, not failed on; a test that cares about them calls readIcsFile itself.
QList<StoreEvent> readBack(const QByteArray& data)
{
    // The calendar and file names stay the same for each call, and identifiers are built from
    // them, so identifiers from two reads can be compared.
    const IcsFileContent content = readIcsFile(data, "cal", "f.ics", windowStart, windowEnd);
    if (!content.problems.isEmpty())
        qWarning() << content.problems;
    QList<StoreEvent> events = content.events;
    std::sort(events.begin(), events.end(),
              [](const StoreEvent& a, const StoreEvent& b) { return a.startDate < b.startDate; });
    return events;
}

// Sets only what a plain timed event needs. occurrenceIdentifier and the alarms stay at their
// defaults; callers set isAllDay, alarms and the rest on the result.
StoreEvent makeEvent(const QString& uid, QDateTime start, QDateTime end)
{
    StoreEvent e;
    e.uid = uid;
    e.calendarIdentifier = "cal";
    e.title = "Review";
    e.startDate = std::move(start);
    e.endDate = std::move(end);
    return e;
}

// The fields the writer owns; identifiers and flags come from reading.
void compareWritten(const StoreEvent& read, const StoreEvent& written)
{
    // A failed QCOMPARE returns from this helper only: the test is marked as failed, but the
    // calling slot runs on.
    QCOMPARE(read.uid, written.uid);
    QCOMPARE(read.title, written.title);
    QCOMPARE(read.notes, written.notes);
    QCOMPARE(read.url, written.url);
    QCOMPARE(read.isAllDay, written.isAllDay);
    // Compared as instants, because the zone a time carries may differ after reading: 23:00 in
    // Tokyo and 14:00Z are the same start.
    QCOMPARE(read.startDate.toMSecsSinceEpoch(), written.startDate.toMSecsSinceEpoch());
    QCOMPARE(read.endDate.toMSecsSinceEpoch(), written.endDate.toMSecsSinceEpoch());
    // List equality, so the order of the alarms counts as well.
    QCOMPARE(read.alarms, written.alarms);
    QCOMPARE(read.sessionId, written.sessionId);
}

// Zones as other programs define them in the file, under names no zone database knows.
const QString windowsZone = QStringLiteral(
    "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\nBEGIN:STANDARD\nDTSTART:16010101T030000\n"
    "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
    "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE");
// Like windowsZone it ends without a line break, so callers put u'\n' between it and the next
// component. Its offset is +05:30 all year, so 09:00 here is 03:30Z on any date.
const QString officeZone = QStringLiteral("BEGIN:VTIMEZONE\nTZID:Office Time\nBEGIN:STANDARD\n"
                                          "DTSTART:19700101T000000\nTZOFFSETFROM:+0530\nTZOFFSETTO:+0530\n"
                                          "END:STANDARD\nEND:VTIMEZONE");

// A file as a desktop calendar leaves it in a shared folder: a zone of its own, a series with an exception
// and a moved occurrence, a folded and escaped description, an all-day event, a to-do and a property of
// another program, with the calendar's own properties around them.
QByteArray sharedFile(bool bareLineFeeds)
{
    // This reads as five events: the series counts four starts, the EXDATE removes the 13th and
    // the override takes the place of the 11th, which leaves three, and the single event and the
    // holiday make five. The line that begins with a space continues the one before it, so "oc"
    // and "tets" join into one word.
    QByteArray data = icsFile(
        QStringLiteral("X-WR-CALNAME:Team\n") + officeZone + u'\n' +
        vevent("series", "SUMMARY:standup\nDTSTART;TZID=Office Time:20250310T090000\n"
                         "DTEND;TZID=Office Time:20250310T091500\nRRULE:FREQ=DAILY;COUNT=4\n"
                         "EXDATE;TZID=Office Time:20250313T090000") +
        u'\n' +
        vevent("series", "RECURRENCE-ID;TZID=Office Time:20250311T090000\nSUMMARY:standup\\, moved\n"
                         "DTSTART;TZID=Office Time:20250311T110000\nDTEND;TZID=Office Time:20250311T111500") +
        u'\n' +
        vevent("single", "SUMMARY:Review\\; budget\nDTSTART:20250312T140000Z\nDTEND:20250312T150000Z\n"
                         "DESCRIPTION:A long description that another program folded at seventy-five oc\n"
                         " tets\\, with commas\\, semicolons\\; and a line\\nbreak\n"
                         "X-OTHER-APP-COLOR:teal") +
        u'\n' + vevent("holiday", "SUMMARY:Holiday\nDTSTART;VALUE=DATE:20250314\nDTEND;VALUE=DATE:20250315") +
        QStringLiteral("\nBEGIN:VTODO\nUID:todo\nSUMMARY:Buy milk\nEND:VTODO"));
    // The text comes from icsFile with CRLF line ends; this turns it into the variant with bare
    // line feeds.
    if (bareLineFeeds)
        data.replace("\r\n", "\n");
    return data;
}

// The components of `data` as they stand in its bytes, by UID (time zones by TZID).
QMultiMap<QString, QByteArray> components(const QByteArray& data)
{
    // A multimap, because a series and its override are two components under one UID.
    QMultiMap<QString, QByteArray> found;
    // With the s option the dot also matches line breaks, and \1 demands an END of the same name,
    // so an inner END:STANDARD or END:VALARM does not close the block. The block includes its
    // final line end, and \r? lets both kinds of line end match.
    static const QRegularExpression block(
        QStringLiteral("(?ms)^BEGIN:(VEVENT|VTODO|VTIMEZONE)\r?$.*?^END:\\1\r?\n"));
    // The name must start a line and be followed at once by a colon, so DTSTART;TZID=Office Time:
    // is not taken for a key.
    static const QRegularExpression key(QStringLiteral("(?m)^(?:UID|TZID):(.*?)\r?$"));
    // Matching runs on a QString, and each block goes back to UTF-8 so that it can be compared
    // with bytes of the file.
    for (const QRegularExpressionMatch& match : block.globalMatch(QString::fromUtf8(data)))
        found.insert(key.match(match.captured()).captured(1), match.captured().toUtf8());
    return found;
}

// How libical, reading the file on its own, places each event: its start as a UTC instant, through the
// file's VTIMEZONE when it names a zone. Empty when a start is floating or names a zone the file lacks.
QList<QDateTime> instantsByLibical(const QByteArray& data)
{
    // One entry per VEVENT in file order, overrides included; rules are not expanded.
    QList<QDateTime> starts;
    // The parsed tree belongs to this function. The break below leaves only the loop, so the free
    // at the end is reached on that path too.
    icalcomponent* calendar = icalparser_parse_string(data.constData());
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        const icaltimetype t = icalproperty_get_dtstart(start);
        // A time ending in Z needs no definition in the file. A TZID is looked up in this calendar
        // alone, so a zone that is named but not defined gives null.
        icaltimezone* zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : nullptr;
        if (icalparameter* tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER))
            zone = icalcomponent_get_timezone(calendar, icalparameter_get_tzid(tzid));
        // One start that cannot be placed empties the whole list, and a comparison with an
        // expected instant then fails.
        if (!zone && !t.is_date) {
            starts.clear();
            break;
        }
        // A date has no instant of its own, so midnight UTC stands for it.
        starts.append(t.is_date
                          ? QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0), Qt::UTC)
                          : QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, zone), Qt::UTC));
    }
    icalcomponent_free(calendar);
    return starts;
}

// Changes the zone of the whole process, so the tests that call it hold a qScopeGuard that sets
// UTC again, even when a failed check returns early.
void setZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

// Lets a StoreEvent be a column of a test table; roundTrip_data and roundTrip need it.
Q_DECLARE_METATYPE(kairu::StoreEvent)

class TestIcsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row.
    void roundTrip_data();
    void roundTrip();
    void keepsTheRestOfTheFile();
    void occurrenceChange();
    void occurrenceRemoval();
    void othersStayByteForByte_data();
    void othersStayByteForByte();
    void lastEntryTakesTheFile_data();
    void lastEntryTakesTheFile();
    void partlyReadFileIsRefused();
    void overridesInTheFilesOwnZone_data();
    void overridesInTheFilesOwnZone();
    void timesKeepTheirInstant_data();
    void timesKeepTheirInstant();
    void alarmsKeepTheirMoment_data();
    void alarmsKeepTheirMoment();
};

void TestIcsWriter::roundTrip_data()
{
    QTest::addColumn<StoreEvent>("written");
    const QDateTime nine(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    // The rows differ in how the start carries its zone: UTC, a named zone, or the local date of
    // an all-day event.
    QTest::newRow("utc") << makeEvent("u1", nine, nine.addSecs(3600));
    const QTimeZone newYork("America/New_York");
    QTest::newRow("new york") << makeEvent("u2", QDateTime(QDate(2025, 3, 10), QTime(9, 0), newYork),
                                           QDateTime(QDate(2025, 3, 10), QTime(9, 30), newYork));
    const QTimeZone tokyo("Asia/Tokyo");
    // Crosses midnight in its own zone but not in UTC: 23:00 to 01:00 in Tokyo is 14:00Z to 16:00Z
    // on 1 July.
    QTest::newRow("tokyo") << makeEvent("u3", QDateTime(QDate(2025, 7, 1), QTime(23, 0), tokyo),
                                        QDateTime(QDate(2025, 7, 2), QTime(1, 0), tokyo));
    // Three days, the 10th to the 12th: the end is the first midnight that no longer belongs to
    // the event.
    StoreEvent allDay = makeEvent("u4", QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::LocalTime),
                                  QDateTime(QDate(2025, 3, 13), QTime(0, 0), Qt::LocalTime));
    allDay.isAllDay = true;
    QTest::newRow("all-day") << allDay;
    StoreEvent full = makeEvent("u5", nine, nine.addSecs(1800));
    // Holds the four things iCalendar text must escape, namely comma, semicolon, backslash and
    // line break, and a character that takes two UTF-16 units.
    full.title = "Plan, then; review\\ all\nnext line 🎯";
    full.notes = "Notes; with, commas\nand 𝄞";
    full.url = "https://example.org/a?b=c";
    StoreAlarm sound;
    // An iCalendar duration counts whole seconds, yet this offset must come back as exactly -90.5.
    sound.relativeOffset = -90.5;
    sound.type = StoreAlarmType::audio;
    sound.soundName = "file:///usr/share/sounds/bell.oga";
    StoreAlarm mail;
    mail.absoluteDate = nine.addSecs(-86400);
    mail.type = StoreAlarmType::email;
    mail.emailAddress = "me@example.org";
    StoreAlarm before5, atStart, absolute;
    before5.relativeOffset = -300.0;
    // Zero is a real offset, at the start of the event, and must not be read back as an offset
    // that is not set.
    atStart.relativeOffset = 0.0;
    absolute.absoluteDate = nine.addSecs(-3600);
    // Relative and absolute alarms are mixed, and the order must survive the round trip.
    full.alarms = {before5, atStart, absolute, sound, mail};
    // The session id needs the same escaping as the title, so it holds the same four special
    // characters.
    full.sessionId = "S-1, a;b\\c\nd";
    QTest::newRow("every field") << full;
}

void TestIcsWriter::roundTrip()
{
    QFETCH(StoreEvent, written);
    // Empty original bytes stand for a file that does not exist yet, so a whole calendar is
    // written.
    const auto data = icsWithEvent({}, written, stamp);
    QVERIFY2(data, qPrintable(data.error()));
    const QList<StoreEvent> read = readBack(*data);
    // Checked before first(), which needs a list that is not empty.
    QCOMPARE(read.size(), 1);
    compareWritten(read.first(), written);
    // Writing it again over itself changes nothing that is read.
    const auto again = icsWithEvent(*data, read.first(), stamp);
    QVERIFY(again);
    compareWritten(readBack(*again).first(), written);
}

void TestIcsWriter::keepsTheRestOfTheFile()
{
    const QByteArray original =
        icsFile(vevent("a", "SUMMARY:first\nDTSTART:20250310T090000Z\nX-OTHER-APP:keep me\n"
                            "ATTENDEE;CN=Ann:mailto:ann@example.org") +
                u'\n' + vevent("b", "SUMMARY:second\nDTSTART:20250311T090000Z"));
    // The sort puts "a" of the 10th first. The changed event comes from a read, as it would when a
    // user edits an existing entry.
    StoreEvent changed = readBack(original).first();
    changed.title = "renamed";
    const auto data = icsWithEvent(original, changed, stamp);
    QVERIFY(data);
    // StoreEvent has no place for this property, and for attendees these tests see just a flag.
    // Both lines can survive only if the writer takes them from the original instead of building
    // the event anew.
    QVERIFY(data->contains("X-OTHER-APP:keep me"));
    QVERIFY(data->contains("ATTENDEE;CN=Ann:mailto:ann@example.org"));
    const QList<StoreEvent> read = readBack(*data);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0].title, QStringLiteral("renamed"));
    QVERIFY(read[0].hasAttendees);
    QCOMPARE(read[1].title, QStringLiteral("second"));
}

void TestIcsWriter::occurrenceChange()
{
    const QByteArray original =
        icsFile(vevent("s", "SUMMARY:standup\nDTSTART;TZID=Europe/Berlin:20250310T090000\n"
                            "DTEND;TZID=Europe/Berlin:20250310T091500\n"
                            "RRULE:FREQ=WEEKLY;COUNT=3"));
    // The rule gives 10, 17 and 24 March, all before Berlin's clock change on the 30th.
    QList<StoreEvent> before = readBack(original);
    QCOMPARE(before.size(), 3);
    // The copy keeps the occurrenceIdentifier of the 17th. That is how icsWithEvent can tell which
    // occurrence is meant, although the start below no longer matches it.
    StoreEvent moved = before[1];
    moved.title = "standup, later";
    moved.startDate = moved.startDate.addSecs(3600);
    moved.endDate = moved.endDate.addSecs(3600);
    const auto data = icsWithEvent(original, moved, stamp);
    QVERIFY(data);
    QVERIFY(data->contains("RECURRENCE-ID"));
    const QList<StoreEvent> after = readBack(*data);
    QCOMPARE(after.size(), 3);
    // The neighbours must read as before: the change belongs in an override, not in the series.
    compareWritten(after[0], before[0]);
    compareWritten(after[1], moved);
    // The identifier is built from the original start, so moving the occurrence by an hour leaves
    // it as it was.
    QCOMPARE(after[1].eventIdentifier, before[1].eventIdentifier);
    compareWritten(after[2], before[2]);
    // Changing the same occurrence again updates its override instead of adding one.
    moved.title = "third title";
    const auto twice = icsWithEvent(*data, moved, stamp);
    QVERIFY(twice);
    // A second override for the same start would leave two components competing for one
    // occurrence.
    QCOMPARE(twice->count("RECURRENCE-ID"), 1);
    QCOMPARE(readBack(*twice)[1].title, QStringLiteral("third title"));
}

// Removes an occurrence that already has an override, which takes two steps: the override must go,
// and the start that the rule gives must be excluded.
void TestIcsWriter::occurrenceRemoval()
{
    const QByteArray original =
        icsFile(vevent("s", "SUMMARY:daily\nDTSTART;TZID=America/New_York:20250310T090000\n"
                            "RRULE:FREQ=DAILY;COUNT=3") +
                u'\n' +
                vevent("s", "RECURRENCE-ID;TZID=America/New_York:20250311T090000\n"
                            "SUMMARY:moved\nDTSTART;TZID=America/New_York:20250311T150000"));
    const QList<StoreEvent> before = readBack(original);
    QCOMPARE(before.size(), 3);
    QCOMPARE(before[1].title, QStringLiteral("moved"));
    // The identifier names the original start at 09:00, not the moved one at 15:00.
    const auto data = icsWithoutOccurrence(original, "s", before[1].occurrenceIdentifier);
    QVERIFY(data);
    QVERIFY(!data->contains("moved"));
    const QList<StoreEvent> after = readBack(*data);
    // If only the override went, the rule would give the 11th at 09:00 again and three events
    // would be read.
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].eventIdentifier, before[0].eventIdentifier);
    QCOMPARE(after[1].eventIdentifier, before[2].eventIdentifier);
}

void TestIcsWriter::othersStayByteForByte_data()
{
    QTest::addColumn<bool>("bareLineFeeds");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("touched"); // the UID whose components may change
    QTest::addColumn<QStringList>("titles");
    // By start: the Office Time series on the 10th, 11th (moved) and 12th (the 13th is an exception), the
    // review on the 12th in the afternoon, the holiday on the 14th.
    const QStringList all{"standup", "standup, moved", "standup", "Review; budget", "Holiday"};
    // Each change runs on a file with CRLF and on one with bare line feeds, which makes ten rows.
    for (const bool lf : {false, true}) {
        // Fills the first column and returns the row, so each call below streams only the other
        // three. The suffix keeps the row names apart.
        const auto row = [lf](const char* name) -> QTestData& {
            return QTest::addRow("%s%s", name, lf ? ", bare line feeds" : "") << lf;
        };
        row("single event deleted") << QString("delete single") << "single"
                                    << QStringList{"standup", "standup, moved", "standup", "Holiday"};
        // Both components with the UID "series" go, so three of the five events disappear. The
        // Office Time zone, which nothing uses any more, must still stay, since only components
        // under the touched UID may change.
        row("series deleted with its moved occurrence")
            << QString("delete series") << "series" << QStringList{"Review; budget", "Holiday"};
        QStringList retitled = all;
        // Index 3 in order of start is the review of the 12th at 14:00Z; the occurrence of that
        // day starts at 03:30Z and comes before it.
        retitled[3] = "Retitled";
        row("single event retitled") << QString("retitle single") << "single" << retitled;
        QStringList third = all;
        // Index 2 is a plain occurrence without an override, so the writer has to add one.
        third[2] = "Retitled";
        row("an occurrence changed") << QString("retitle third") << "series" << third;
        // The first occurrence is also the DTSTART of the series; the other four titles must
        // remain.
        row("an occurrence removed") << QString("remove first") << "series" << all.mid(1);
    }
}

void TestIcsWriter::othersStayByteForByte()
{
    QFETCH(bool, bareLineFeeds);
    QFETCH(QString, change);
    QFETCH(QString, touched);
    QFETCH(QStringList, titles);
    const QByteArray original = sharedFile(bareLineFeeds);
    const QList<StoreEvent> before = readBack(original);
    QCOMPARE(before.size(), 5);
    // Assigned in one of the branches below; the text in the change column picks the function to
    // call.
    tl::expected<QByteArray, QString> written;
    if (change == "delete single" || change == "delete series") {
        written = icsWithoutEvent(original, touched);
    } else if (change == "remove first") {
        // The identifier comes from a read, the same way a caller would get it.
        written = icsWithoutOccurrence(original, touched, before[0].occurrenceIdentifier);
    } else {
        // Reached by the two retitle rows. The index follows the order given in the data function:
        // 3 is the review, 2 the third occurrence.
        StoreEvent e = before[change == "retitle single" ? 3 : 2];
        e.title = "Retitled";
        written = icsWithEvent(original, e, stamp);
    }
    QVERIFY2(written, qPrintable(written.error()));
    QStringList read;
    for (const StoreEvent& e : readBack(*written))
        read.append(e.title);
    // Titles in order of start show which events are left and that the right one changed.
    QCOMPARE(read, titles);
    // Everything else, down to its folding, escapes and line ends, is as the other program wrote it.
    const QMultiMap<QString, QByteArray> was = components(original);
    const QMultiMap<QString, QByteArray> now = components(*written);
    // contains with key and value asks for the same bytes under the same UID or TZID, so a
    // component that was folded anew or given other line ends fails even if it means the same.
    for (auto it = was.cbegin(); it != was.cend(); ++it)
        if (it.key() != touched)
            QVERIFY2(now.contains(it.key(), it.value()), qPrintable(it.key()));
    // Covers what stands before the first component, with the calendar's own name property in it.
    QVERIFY(written->startsWith(original.left(original.indexOf("BEGIN:VTIMEZONE"))));
    QVERIFY(
        written->endsWith(bareLineFeeds ? "END:VTODO\nEND:VCALENDAR\n" : "END:VTODO\r\nEND:VCALENDAR\r\n"));
    // A file with bare line feeds must not gain a single CRLF through the component that was
    // written anew.
    QCOMPARE(written->contains("\r\n"), !bareLineFeeds);
}

// Decides when nothing worth keeping is left: a time zone alone does not hold the file, but a
// to-do or a component of an unknown kind does.
void TestIcsWriter::lastEntryTakesTheFile_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("fileGoes");
    const QString event = vevent("e", "SUMMARY:e\nDTSTART;TZID=Office Time:20250310T090000");
    QTest::newRow("with its zone") << icsFile(officeZone + u'\n' + event) << true;
    // Here the zone stands after the to-do, so its place in the file varies too.
    QTest::newRow("beside a to-do") << icsFile(event + QStringLiteral("\nBEGIN:VTODO\nUID:t\nEND:VTODO\n") +
                                               officeZone)
                                    << false;
    QTest::newRow("beside a journal of another program")
        << icsFile(officeZone + u'\n' + event + QStringLiteral("\nBEGIN:X-NOTE\nX-TEXT:kept\nEND:X-NOTE"))
        << false;
}

void TestIcsWriter::lastEntryTakesTheFile()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, fileGoes);
    const auto written = icsWithoutEvent(original, "e");
    QVERIFY2(written, qPrintable(written.error()));
    // Empty bytes are a success, not an error; they say that no file should remain.
    QCOMPARE(written->isEmpty(), fileGoes);
    if (!fileGoes) {
        QVERIFY(!written->contains("BEGIN:VEVENT"));
        // The result must be shorter by exactly the bytes of the removed event, so nothing else
        // was added, dropped or folded anew. The zone stays as well, though no event uses it now.
        QCOMPARE(written->size(), original.size() - components(original).value("e").size());
    }
    // A UID that is not in the file gives an error, not an unchanged copy.
    QVERIFY(!icsWithoutEvent(original, "gone"));
}

void TestIcsWriter::partlyReadFileIsRefused()
{
    // The rule of "r" cannot be parsed, while "g" is sound. Writing must be refused even for a
    // change to "g", because the same file would be written back without a part that was never
    // understood.
    const QByteArray original =
        icsFile(vevent("r", "SUMMARY:r\nDTSTART:20250311T090000Z\nRRULE:FREQ=DAILY;COUNT=banana") + u'\n' +
                vevent("g", "SUMMARY:g\nDTSTART:20250312T090000Z"));
    const IcsFileContent content = readIcsFile(original, "cal", "f.ics", windowStart, windowEnd);
    QCOMPARE(content.events.size(), 2);
    QCOMPARE(content.problems.size(), 1);
    // The order of the events does not matter here, as a change to either one has to be refused.
    StoreEvent e = content.events.last();
    e.title = "changed";
    // All three functions must refuse, whether they change, delete or take out an occurrence, and
    // with the same message.
    for (const auto& written : {icsWithEvent(original, e, stamp), icsWithoutEvent(original, "g"),
                                icsWithoutOccurrence(original, "r", "20250311T090000Z")}) {
        QVERIFY(!written);
        QCOMPARE(written.error(),
                 QStringLiteral("The calendar file was not read whole, so it is kept as it is."));
    }
}

void TestIcsWriter::overridesInTheFilesOwnZone_data()
{
    QTest::addColumn<QString>("zone"); // its VTIMEZONE, or none
    QTest::addColumn<QString>("tzid");
    QTest::newRow("windows name") << windowsZone << "W. Europe Standard Time";
    QTest::newRow("a name of the user's") << officeZone << "Office Time";
    // This row puts no VTIMEZONE into the file; Asia/Kolkata is a name the zone database knows.
    QTest::newRow("zone database, defined in the file") << QString() << "Asia/Kolkata";
}

void TestIcsWriter::overridesInTheFilesOwnZone()
{
    QFETCH(QString, zone);
    QFETCH(QString, tzid);
    // Runs where none of the zones is local, so a time read in the wrong zone lands elsewhere.
    setZone("America/Los_Angeles");
    const auto restore = qScopeGuard([] { setZone("UTC"); });
    // The series gives 10, 17 and 24 March at 09:00 in the row's zone, and the override moves the
    // 17th to 11:00. arg() fills in each %1, so the series and its override name the same zone.
    const QByteArray original =
        icsFile((zone.isEmpty() ? QString() : zone + u'\n') +
                vevent("s", QStringLiteral("SUMMARY:weekly\nDTSTART;TZID=%1:20250310T090000\n"
                                           "DTEND;TZID=%1:20250310T093000\nRRULE:FREQ=WEEKLY;COUNT=3")
                                .arg(tzid)) +
                u'\n' +
                vevent("s", QStringLiteral("RECURRENCE-ID;TZID=%1:20250317T090000\nSUMMARY:moved\n"
                                           "DTSTART;TZID=%1:20250317T110000\nDTEND;TZID=%1:20250317T113000")
                                .arg(tzid)));
    // Three, not four, shows that the reader matched the override to its occurrence in this zone.
    const QList<StoreEvent> before = readBack(original);
    QCOMPARE(before.size(), 3);
    QCOMPARE(before[1].title, QStringLiteral("moved"));

    // Changed again: the one override, in place.
    StoreEvent moved = before[1];
    moved.title = "moved twice";
    const auto edited = icsWithEvent(original, moved, stamp);
    QVERIFY(edited);
    // If RECURRENCE-ID were taken in a wrong zone, the override would not be found and a second
    // one would be added.
    QCOMPARE(edited->count("RECURRENCE-ID"), 1);
    const QList<StoreEvent> afterEdit = readBack(*edited);
    QCOMPARE(afterEdit.size(), 3);
    QCOMPARE(afterEdit[1].title, QStringLiteral("moved twice"));
    // A new title leaves the identity as it was, which still rests on the start of 17 March at
    // 09:00.
    QCOMPARE(afterEdit[1].eventIdentifier, before[1].eventIdentifier);

    // Removed: gone, not back at its old place.
    const auto removed = icsWithoutOccurrence(original, "s", before[1].occurrenceIdentifier);
    QVERIFY(removed);
    // Looks for the property anywhere in the file: the only override was the moved one.
    QVERIFY(!removed->contains("RECURRENCE-ID"));
    // The exclusion must name the original 09:00 in the zone of the series, not the moved 11:00
    // and not UTC, so that other programs match it with the start the rule gives.
    QVERIFY(removed->contains(QStringLiteral("EXDATE;TZID=%1:20250317T090000").arg(tzid).toUtf8()));
    const QList<StoreEvent> afterRemoval = readBack(*removed);
    QCOMPARE(afterRemoval.size(), 2);
    QCOMPARE(afterRemoval[0].eventIdentifier, before[0].eventIdentifier);
    QCOMPARE(afterRemoval[1].eventIdentifier, before[2].eventIdentifier);

    // A new override names its occurrence as the series does.
    StoreEvent third = before[2];
    third.title = "third";
    const auto overridden = icsWithEvent(original, third, stamp);
    QVERIFY(overridden);
    // 24 March is two weeks after the first start. The edit begins from the original again, so the
    // file ends up with two overrides, for the 17th and the 24th.
    QVERIFY(overridden->contains(QStringLiteral("RECURRENCE-ID;TZID=%1:20250324T090000").arg(tzid).toUtf8()));
    // Still three events: the new override replaces an occurrence and does not add one.
    QCOMPARE(readBack(*overridden).size(), 3);
    QCOMPARE(readBack(*overridden)[2].title, QStringLiteral("third"));
}

// Each row gives a start and the DTSTART line it must become. The lines take local times as Berlin
// times, the zone the test sets: 09:00 on 10 March is 08:00Z.
void TestIcsWriter::timesKeepTheirInstant_data()
{
    QTest::addColumn<QByteArray>("original"); // empty: a new event
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QString>("startLine"); // how DTSTART is written
    const QTimeZone berlin("Europe/Berlin");
    // A new event in plain local time is written in UTC, so it does not shift for a reader in
    // another zone.
    QTest::newRow("made here at 09:00")
        << QByteArray() << QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::LocalTime) << false
        << "DTSTART:20250310T080000Z";
    // A start that carries a named zone keeps that name and its wall clock, 09:00, instead of
    // becoming 07:00Z.
    QTest::newRow("made in a named zone") << QByteArray() << QDateTime(QDate(2025, 7, 1), QTime(9, 0), berlin)
                                          << false << "DTSTART;TZID=Europe/Berlin:20250701T090000";
    QTest::newRow("all day") << QByteArray() << QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::LocalTime)
                             << true << "DTSTART;VALUE=DATE:20250310";
    const QByteArray floating =
        icsFile(vevent("u", "SUMMARY:f\nDTSTART:20250310T090000\nDTEND:20250310T100000"));
    // Only its end moves, but a floating start beside a UTC end would be read as neither.
    QTest::newRow("floating, made longer")
        << icsFile(vevent("u", "SUMMARY:f\nDTSTART:20250310T090000\nDTEND:20250310T093000"))
        << QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::LocalTime) << false << "DTSTART:20250310T080000Z";
    QTest::newRow("floating, moved") << floating << QDateTime(QDate(2025, 3, 10), QTime(10, 0), Qt::LocalTime)
                                     << false << "DTSTART:20250310T090000Z";
    // Moved to 10:00 in Berlin, which is 09:00Z, or 14:30 at +05:30: the event stays in its own
    // zone. Its length comes from a DURATION, not a DTEND, and must be an hour after the change as
    // well.
    const QByteArray office = icsFile(officeZone + u'\n' +
                                      vevent("u", "SUMMARY:o\nDTSTART;TZID=Office Time:20250310T090000\n"
                                                  "DURATION:PT1H"));
    QTest::newRow("in the file's own zone, moved")
        << office << QDateTime(QDate(2025, 3, 10), QTime(10, 0), Qt::LocalTime) << false
        << "DTSTART;TZID=Office Time:20250310T143000";
    // The file names Europe/Berlin without defining it. The name must be kept, and as the test
    // looks zones up in the written file alone, the result must contain a definition.
    const QByteArray undefined = icsFile(vevent("u", "SUMMARY:n\nDTSTART;TZID=Europe/Berlin:20250310T090000\n"
                                                     "DTEND;TZID=Europe/Berlin:20250310T100000"));
    QTest::newRow("named zone the file lacks, moved")
        << undefined << QDateTime(QDate(2025, 3, 10), QTime(11, 0), Qt::LocalTime) << false
        << "DTSTART;TZID=Europe/Berlin:20250310T110000";
}

void TestIcsWriter::timesKeepTheirInstant()
{
    QFETCH(QByteArray, original);
    QFETCH(QDateTime, start);
    QFETCH(bool, allDay);
    QFETCH(QString, startLine);
    // Made in Berlin...
    setZone("Europe/Berlin");
    const auto restore = qScopeGuard([] { setZone("UTC"); });
    // Fixed in UTC now, because the local zone changes before the last comparison.
    const QDateTime instant = start.toUTC();
    // An existing file is read after the switch to Berlin, so its floating times are Berlin times.
    // New and existing events share the UID "u".
    StoreEvent e = original.isEmpty() ? makeEvent("u", start, start.addSecs(allDay ? 86400 : 3600))
                                      : readBack(original).first();
    e.startDate = start;
    // No clock change falls on the days used, so 86400 seconds after midnight is the next
    // midnight.
    e.endDate = start.addSecs(allDay ? 86400 : 3600);
    e.isAllDay = allDay;
    const auto written = icsWithEvent(original, e, stamp);
    QVERIFY2(written, qPrintable(written.error()));
    // The line end is part of the search, so text after the expected value would fail. The whole
    // file is printed on failure.
    QVERIFY2(written->contains(QByteArray(startLine.toUtf8() + "\r\n")), written->constData());
    // libical leaves this property where it could not parse something, so it must not turn up in a
    // file written here.
    QVERIFY2(!written->contains("X-LIC-ERROR"), written->constData());
    if (!allDay) // libical on its own finds every zone the file names
        QCOMPARE(instantsByLibical(*written), QList<QDateTime>{instant});
    // ...read in New York at the same instant, or on the same day.
    setZone("America/New_York");
    // The guard set above still applies, so the zone returns to UTC after this second switch too.
    const StoreEvent read = readBack(*written).first();
    // Midnight in New York is another instant than midnight in Berlin, so for an all-day event
    // only the dates can agree.
    if (allDay) {
        QCOMPARE(read.startDate.date(), start.date());
        QCOMPARE(read.endDate.date(), start.date().addDays(1));
    } else {
        QCOMPARE(read.startDate.toUTC(), instant);
        QCOMPARE(read.endDate.toUTC(), instant.addSecs(3600));
    }
}

void TestIcsWriter::alarmsKeepTheirMoment_data()
{
    // A keyword that the test turns into one edit of the same event; the alarms of the original
    // are the same in each row.
    QTest::addColumn<QString>("change");
    QTest::newRow("retitled") << "title";
    QTest::newRow("moved an hour") << "move";
    QTest::newRow("made longer") << "end";
    QTest::newRow("an alarm added") << "alarm";
    QTest::newRow("the alarms reordered") << "reorder";
}

void TestIcsWriter::alarmsKeepTheirMoment()
{
    QFETCH(QString, change);
    // As libical writes them, so that kept alarms can be compared byte for byte.
    const QString alarms = QStringLiteral(
        "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:ends soon\nTRIGGER;RELATED=END:-PT5M\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:the day before\nTRIGGER:-P1D\nREPEAT:2\nDURATION:PT1H\n"
        "END:VALARM\nBEGIN:VALARM\nACTION:AUDIO\nTRIGGER;VALUE=DATE-TIME:20250309T080000Z\n"
        "X-OTHER-APP-SNOOZE:PT10M\nEND:VALARM");
    const QByteArray original =
        icsFile(vevent("a", "SUMMARY:talk\nDTSTART:20250310T090000Z\nDTEND:20250310T100000Z\n" + alarms));
    // The written file has CRLF line ends, so the text to look for gets them too.
    const QByteArray kept = QString(alarms + u'\n').replace(u"\n"_qs, u"\r\n"_qs).toUtf8();
    StoreEvent e = readBack(original).first();
    QCOMPARE(e.alarms.size(), 3);
    // Five minutes before the end and one day before the start: -300 and -86400 seconds. The flag
    // tells the two reference points apart.
    QVERIFY(e.alarms[0].relatedToEnd);
    QCOMPARE(e.alarms[0].relativeOffset, -300.0);
    QCOMPARE(e.alarms[1].relativeOffset, -86400.0);
    QVERIFY(e.alarms[2].absoluteDate);
    if (change == "title")
        e.title = "talk, retitled";
    // Start and end move together. The relative triggers keep their text and so follow the event,
    // while the absolute one stays at 08:00Z on 9 March.
    if (change == "move") {
        e.startDate = e.startDate.addSecs(3600);
        e.endDate = e.endDate.addSecs(3600);
    }
    // Only the end moves, to 10:30Z. The trigger counted from the end stays at -PT5M and now falls
    // at 10:25Z, not at 09:55Z.
    if (change == "end")
        e.endDate = e.endDate.addSecs(1800);
    // Built for each row but appended only for "alarm", where the three alarms already there must
    // stay as they were.
    StoreAlarm added;
    added.relativeOffset = -600;
    if (change == "alarm")
        e.alarms.append(added);
    // The order in the event now differs from the one in the file, so the writer cannot match
    // alarms by position alone.
    if (change == "reorder")
        std::reverse(e.alarms.begin(), e.alarms.end());
    const auto written = icsWithEvent(original, e, stamp);
    QVERIFY2(written, qPrintable(written.error()));
    // split removes the line feed but leaves the carriage return on each piece, so adding '\n'
    // restores the full line end. Only the first line, the trigger and the foreign property of
    // each alarm are looked for.
    for (const QByteArray& alarm : kept.split('\n'))
        if (alarm.startsWith("BEGIN:VALARM") || alarm.startsWith("TRIGGER") || alarm.startsWith("X-OTHER"))
            QVERIFY2(written->contains(QByteArray(alarm + '\n')), alarm.constData());
    const StoreEvent read = readBack(*written).first();
    QCOMPARE(read.alarms.size(), e.alarms.size());
    // Together with the equal size this compares the alarms without regard to order, which only
    // the reorder row checks below.
    for (const StoreAlarm& alarm : e.alarms)
        QVERIFY(read.alarms.contains(alarm));
    if (change == "reorder")
        QCOMPARE(read.alarms, e.alarms);
}

// Defines its own main, so this file and the reader's tests build as separate programs.
QTEST_GUILESS_MAIN(TestIcsWriter)
#include "test_ics_writer.moc"
