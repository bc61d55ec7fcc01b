/*
 * Feeds short iCalendar texts to readIcsFile and compares the events and problems that come back.
 * A read takes the file's bytes, a calendar name, a file name and a window, here the year 2025 in
 * UTC. Two data tables, one for times and one for bad input, pass rows to their test slots; the
 * other slots check single points such as identity, text fields and the cap on occurrences.
 * initTestCase has to run first, because the expected UTC texts for floating times hold only with
 * Berlin as the local zone. The describe helpers turn events into sorted text, so a row can state
 * its result as plain strings.
 */
#include "IcsText.h"
#include "platform/calendarstore/IcsReader.h"

#include <QtTest>
#include <ctime>

using namespace kairu;
using kairu::test::icsFile;
using kairu::test::vevent;

namespace {

// Built before main, so before initTestCase sets TZ; naming UTC keeps both bounds clear of the
// local zone.
const QDateTime windowStart(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
const QDateTime windowEnd(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// A zone of our own name with a fixed offset, known only through the file.
const QString customZone = QStringLiteral("BEGIN:VTIMEZONE\nTZID:Office Time\nBEGIN:STANDARD\n"
                                          "DTSTART:19700101T000000\nTZOFFSETFROM:+0530\nTZOFFSETTO:+0530\n"
                                          "END:STANDARD\nEND:VTIMEZONE\n");

// "start end" in UTC, or "date..date all-day" for all-day events.
QString describe(const StoreEvent& e)
{
    // The dates are taken without a change to UTC: midnight of 10 March in Berlin is 23:00Z on the
    // 9th and would show the wrong day. The end is exclusive, so one day on the 10th reads
    // "2025-03-10..2025-03-11 all-day".
    if (e.isAllDay)
        return e.startDate.date().toString(Qt::ISODate) + QStringLiteral("..") +
               e.endDate.date().toString(Qt::ISODate) + QStringLiteral(" all-day");
    // The quoted Z is a plain letter in the format; only the toUTC calls below make it true.
    // Seconds are not printed, so a difference below a minute would not show.
    const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm'Z'");
    return e.startDate.toUTC().toString(format) + u' ' + e.endDate.toUTC().toString(format);
}

// Takes the list by value because it sorts it. Rows can then list events by start time without
// relying on the order the reader returns; starts within a row must differ, as std::sort leaves
// ties in no fixed order.
QStringList describe(QList<StoreEvent> events)
{
    std::sort(events.begin(), events.end(),
              [](const StoreEvent& a, const StoreEvent& b) { return a.startDate < b.startDate; });
    QStringList lines;
    for (const StoreEvent& e : events)
        lines.append(describe(e));
    return lines;
}

} // namespace

class TestIcsReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before the other slots, and each slot ending in _data before the test of
    // the same name, once to fill its table.
    void initTestCase();
    void times_data();
    void times();
    void allDayStartsAtLocalMidnight();
    void occurrencesHaveOwnIdentifiers();
    void fields();
    void badInput_data();
    void badInput();
    void seriesStopsAtTheCap();
};

void TestIcsReader::initTestCase()
{
    // Floating times and all-day events follow the local zone; this one has clock changes.
    qputenv("TZ", "Europe/Berlin");
    // The C library may hold on to the zone it read earlier; tzset makes it look at TZ again.
    tzset();
}

void TestIcsReader::times_data()
{
    // Column names and types must match the QFETCH lines in times().
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expected");

    // Wraps the lines in a single event with UID e1. Rows that need a second component, such as a
    // zone or an override, call newRow themselves.
    const auto row = [](const char* name, const QString& lines, const QStringList& expected) {
        QTest::newRow(name) << vevent(QStringLiteral("e1"), lines) << expected;
    };
    row("utc", "DTSTART:20250310T090000Z\nDTEND:20250310T100000Z", {"2025-03-10T09:00Z 2025-03-10T10:00Z"});
    row("tzid without VTIMEZONE",
        "DTSTART;TZID=America/New_York:20250310T090000\nDTEND;TZID=America/New_York:20250310T100000",
        {"2025-03-10T13:00Z 2025-03-10T14:00Z"});
    // 09:00 at +05:30 is 03:30Z.
    QTest::newRow("tzid through VTIMEZONE")
        << customZone +
               vevent("e1",
                      "DTSTART;TZID=Office Time:20250310T090000\nDTEND;TZID=Office Time:20250310T100000")
        << QStringList{"2025-03-10T03:30Z 2025-03-10T04:30Z"};
    // Berlin is at +01:00 on 10 March, so 09:00 becomes 08:00Z.
    row("floating is local", "DTSTART:20250310T090000\nDTEND:20250310T100000",
        {"2025-03-10T08:00Z 2025-03-10T09:00Z"});
    row("all-day one day", "DTSTART;VALUE=DATE:20250310\nDTEND;VALUE=DATE:20250311",
        {"2025-03-10..2025-03-11 all-day"});
    row("all-day three days", "DTSTART;VALUE=DATE:20250310\nDTEND;VALUE=DATE:20250313",
        {"2025-03-10..2025-03-13 all-day"});
    row("duration", "DTSTART:20250310T090000Z\nDURATION:PT1H30M", {"2025-03-10T09:00Z 2025-03-10T10:30Z"});
    // Two days from the 10th end on the 12th, exclusive like DTEND.
    row("all-day duration", "DTSTART;VALUE=DATE:20250310\nDURATION:P2D", {"2025-03-10..2025-03-12 all-day"});
    row("no end: an instant", "DTSTART:20250310T090000Z", {"2025-03-10T09:00Z 2025-03-10T09:00Z"});
    row("no end all-day: one day", "DTSTART;VALUE=DATE:20250310", {"2025-03-10..2025-03-11 all-day"});
    // Berlin goes from +01:00 to +02:00 on 30 March. The wall clock must stay at 09:00, so the UTC
    // start goes from 08:00 to 07:00; adding 24 hours each time would keep 08:00Z and fail here.
    row("daily across spring change, floating",
        "DTSTART:20250329T090000\nDTEND:20250329T100000\nRRULE:FREQ=DAILY;COUNT=3",
        {"2025-03-29T08:00Z 2025-03-29T09:00Z", "2025-03-30T07:00Z 2025-03-30T08:00Z",
         "2025-03-31T07:00Z 2025-03-31T08:00Z"});
    // The same in the other direction: New York leaves summer time on 2 November, and 09:00 goes
    // from 13:00Z to 14:00Z.
    row("daily across autumn change, New York",
        "DTSTART;TZID=America/New_York:20251101T090000\nDTEND;TZID=America/New_York:20251101T093000\n"
        "RRULE:FREQ=DAILY;COUNT=3",
        {"2025-11-01T13:00Z 2025-11-01T13:30Z", "2025-11-02T14:00Z 2025-11-02T14:30Z",
         "2025-11-03T14:00Z 2025-11-03T14:30Z"});
    row("daily across autumn change, Berlin zone",
        "DTSTART;TZID=Europe/Berlin:20251025T090000\nDTEND;TZID=Europe/"
        "Berlin:20251025T100000\nRRULE:FREQ=DAILY;COUNT=2",
        {"2025-10-25T07:00Z 2025-10-25T08:00Z", "2025-10-26T08:00Z 2025-10-26T09:00Z"});
    // COUNT is spent before EXDATE takes effect: three starts are counted, the 11th drops out, and
    // two remain, with no extra one on the 13th.
    row("exdate",
        "DTSTART:20250310T090000Z\nDTEND:20250310T100000Z\nRRULE:FREQ=DAILY;COUNT=3\nEXDATE:20250311T090000Z",
        {"2025-03-10T09:00Z 2025-03-10T10:00Z", "2025-03-12T09:00Z 2025-03-12T10:00Z"});
    // The excluded start is DTSTART itself, so the first event read is that of the 11th.
    row("exdate in the event's zone",
        "DTSTART;TZID=America/New_York:20250310T090000\nRRULE:FREQ=DAILY;COUNT=2\n"
        "EXDATE;TZID=America/New_York:20250310T090000",
        {"2025-03-11T13:00Z 2025-03-11T13:00Z"});
    // UNTIL equals the third start to the second, and that start still counts.
    row("until is inclusive", "DTSTART:20250310T090000Z\nRRULE:FREQ=DAILY;UNTIL=20250312T090000Z",
        {"2025-03-10T09:00Z 2025-03-10T09:00Z", "2025-03-11T09:00Z 2025-03-11T09:00Z",
         "2025-03-12T09:00Z 2025-03-12T09:00Z"});
    row("weekly count", "DTSTART;VALUE=DATE:20250303\nRRULE:FREQ=WEEKLY;COUNT=2",
        {"2025-03-03..2025-03-04 all-day", "2025-03-10..2025-03-11 all-day"});
    // An RDATE alone, without a rule, is enough to give a second occurrence.
    row("rdate", "DTSTART:20250310T090000Z\nRDATE:20250320T120000Z",
        {"2025-03-10T09:00Z 2025-03-10T09:00Z", "2025-03-20T12:00Z 2025-03-20T12:00Z"});
    // Four starts from 30 December: two fall before the window and are dropped, which leaves 1 and
    // 2 January. COUNT still runs from DTSTART, not from the window.
    row("only the window", "DTSTART:20241230T090000Z\nRRULE:FREQ=DAILY;COUNT=4",
        {"2025-01-01T09:00Z 2025-01-01T09:00Z", "2025-01-02T09:00Z 2025-01-02T09:00Z"});
    const QString series =
        vevent("s", "DTSTART:20250310T090000Z\nDTEND:20250310T100000Z\nRRULE:FREQ=DAILY;COUNT=3");
    // The second component has the same UID, and its RECURRENCE-ID names the start of the 11th. It
    // must replace that occurrence, so three events are expected, not four.
    QTest::newRow("moved occurrence")
        << series + u'\n' +
               vevent("s", "RECURRENCE-ID:20250311T090000Z\nDTSTART:20250311T150000Z\nDTEND:20250311T160000Z")
        << QStringList{"2025-03-10T09:00Z 2025-03-10T10:00Z", "2025-03-11T15:00Z 2025-03-11T16:00Z",
                       "2025-03-12T09:00Z 2025-03-12T10:00Z"};
    // A cancelled override takes its occurrence out of the result instead of showing it as an
    // event.
    QTest::newRow("cancelled occurrence")
        << series + u'\n' +
               vevent("s", "RECURRENCE-ID:20250311T090000Z\nDTSTART:20250311T090000Z\nSTATUS:CANCELLED")
        << QStringList{"2025-03-10T09:00Z 2025-03-10T10:00Z", "2025-03-12T09:00Z 2025-03-12T10:00Z"};
}

void TestIcsReader::times()
{
    QFETCH(QString, body);
    QFETCH(QStringList, expected);
    const IcsFileContent content = readIcsFile(icsFile(body), "cal", "e1.ics", windowStart, windowEnd);
    // Problems are checked first, and the list must be empty: a row that reads the right events
    // but reports a problem fails as well.
    QCOMPARE(content.problems, QStringList());
    QCOMPARE(describe(content.events), expected);
}

void TestIcsReader::allDayStartsAtLocalMidnight()
{
    const IcsFileContent content = readIcsFile(icsFile(vevent("d", "DTSTART;VALUE=DATE:20250310")), "cal",
                                               "d.ics", windowStart, windowEnd);
    // A failed QCOMPARE returns from the slot, so first() is not reached with an empty list.
    QCOMPARE(content.events.size(), 1);
    const StoreEvent& e = content.events.first();
    QVERIFY(e.isAllDay);
    // describe() prints only the dates of all-day events, so a midnight in some other zone could
    // pass unseen in times(). Here the full local date and time is compared.
    QCOMPARE(e.startDate, QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::LocalTime));
    QCOMPARE(e.endDate, QDateTime(QDate(2025, 3, 11), QTime(0, 0), Qt::LocalTime));
}

void TestIcsReader::occurrencesHaveOwnIdentifiers()
{
    const QString body = vevent("s", "DTSTART:20250310T090000Z\nRRULE:FREQ=DAILY;COUNT=2") + u'\n' +
                         vevent("s", "RECURRENCE-ID:20250311T090000Z\nDTSTART:20250311T150000Z");
    const IcsFileContent content = readIcsFile(icsFile(body), "cal", "s.ics", windowStart, windowEnd);
    QCOMPARE(content.events.size(), 2);
    // Equal identifiers would collapse in the set, so a size of 2 shows that they differ.
    QSet<QString> ids;
    for (const StoreEvent& e : content.events) {
        // The override has no RRULE of its own, yet it must be flagged as part of a series too.
        QVERIFY(e.hasRecurrenceRules);
        QCOMPARE(e.uid, QStringLiteral("s"));
        QVERIFY(!e.occurrenceIdentifier.isEmpty());
        ids.insert(e.eventIdentifier);
    }
    QCOMPARE(ids.size(), 2);
    // The moved occurrence keeps the identity of the one it replaces.
    QCOMPARE(describe(content.events),
             QStringList({"2025-03-10T09:00Z 2025-03-10T09:00Z", "2025-03-11T15:00Z 2025-03-11T15:00Z"}));
    // The reader's order is not assumed, so the moved event is looked up by its hour. That hour is
    // read in the zone startDate carries: 15 is the UTC value, while Berlin would show 16.
    const auto moved = std::find_if(content.events.begin(), content.events.end(),
                                    [](const StoreEvent& e) { return e.startDate.time().hour() == 15; });
    // The original start at 09:00 names the occurrence, not the new one at 15:00, so its identity
    // survives a move.
    QCOMPARE(moved->occurrenceIdentifier, QStringLiteral("20250311T090000Z"));
    QCOMPARE(moved->eventIdentifier, storeEventIdentifier("cal", "s.ics", "s", "20250311T090000Z"));
    // Same parts, different calendar: another event.
    QVERIFY(storeEventIdentifier("cal", "s.ics", "s", {}) != storeEventIdentifier("cal2", "s.ics", "s", {}));
}

void TestIcsReader::fields()
{
    // There are two layers of escapes. "\n" ends a line of the file, while "\\n" puts a backslash
    // and an n into the value, which the reader turns into a line break. "\\\\" arrives as two
    // backslashes and is read as one.
    const QString body =
        vevent("f", "DTSTART:20250310T090000Z\nSUMMARY:Plan\\, then\\; review\\nall\n"
                    "DESCRIPTION:Notes \\\\ here\nURL:https://example.org/x\n"
                    "ATTENDEE:mailto:a@example.org\n"
                    "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"
                    "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20250310T080000Z\nEND:VALARM");
    const IcsFileContent content = readIcsFile(icsFile(body), "cal", "f.ics", windowStart, windowEnd);
    QCOMPARE(content.events.size(), 1);
    const StoreEvent& e = content.events.first();
    QCOMPARE(e.title, QStringLiteral("Plan, then; review\nall"));
    QCOMPARE(e.notes, QStringLiteral("Notes \\ here"));
    QCOMPARE(e.url, QStringLiteral("https://example.org/x"));
    QVERIFY(e.hasAttendees);
    QVERIFY(!e.hasRecurrenceRules);
    QCOMPARE(e.calendarIdentifier, QStringLiteral("cal"));
    QCOMPARE(e.alarms.size(), 2);
    // Offsets are in seconds, negative before the event: five minutes before is -300.
    QCOMPARE(e.alarms[0].relativeOffset, std::optional<double>(-300));
    QCOMPARE(e.alarms[1].absoluteDate,
             std::optional<QDateTime>(QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)));
}

void TestIcsReader::badInput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("events");

    // A valid event put beside broken ones, to show that one bad entry does not cost the others.
    const QString good = vevent("g", "DTSTART:20250310T090000Z");
    QTest::newRow("not iCalendar") << QByteArray("hello\x01\xff") << "not an iCalendar file" << 0;
    QTest::newRow("empty") << QByteArray() << "not an iCalendar file" << 0;
    // A valid calendar holding only a to-do gets a message of its own, apart from the one for text
    // that is no calendar.
    QTest::newRow("no event") << icsFile(QStringLiteral("BEGIN:VTODO\nUID:t\nEND:VTODO"))
                              << "no event (VEVENT) in the file" << 0;
    QTest::newRow("no start, beside a good one")
        << icsFile(vevent("b", "SUMMARY:x") + u'\n' + good) << "an event has no valid start (DTSTART)" << 1;
    // The event is kept in spite of its unknown zone, so one event and one problem are expected.
    QTest::newRow("unknown zone reads floating")
        << icsFile(vevent("z", "DTSTART;TZID=Nowhere/Land:20250310T090000"))
        << "unknown time zone \"Nowhere/Land\", read as floating time" << 1;
    // libical drops what it cannot parse and leaves an X-LIC-ERROR in its place: read as far as it goes.
    QTest::newRow("malformed rule, beside a good one")
        << icsFile(vevent("r", "SUMMARY:r\nDTSTART:20250311T090000Z\nRRULE:FREQ=DAILY;COUNT=banana") + u'\n' +
                   good)
        << "a part of it cannot be read: Can't parse as RECUR value in RRULE property. Removing entire "
           "property: FREQ=DAILY;COUNT=banana"
        << 2;
    // Only the trigger is lost; the event around it still counts.
    QTest::newRow("an alarm's trigger")
        << icsFile(vevent("a", "DTSTART:20250311T090000Z\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:soon\n"
                               "END:VALARM"))
        << "a part of it cannot be read: Can't parse as DURATION value in TRIGGER property. Removing entire "
           "property: soon"
        << 1;
}

void TestIcsReader::badInput()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, problem);
    QFETCH(int, events);
    const IcsFileContent content = readIcsFile(data, "cal", "x.ics", windowStart, windowEnd);
    // The whole list is compared, so a second problem, or a different wording, fails the row.
    QCOMPARE(content.problems, QStringList{problem});
    QCOMPARE(content.events.size(), events);
}

void TestIcsReader::seriesStopsAtTheCap()
{
    // A rule without COUNT or UNTIL that starts with the window: 2025 has 525600 minutes, far more
    // than the cap lets through.
    const QString body = vevent("m", "DTSTART:20250101T000000Z\nRRULE:FREQ=MINUTELY");
    const IcsFileContent content = readIcsFile(icsFile(body), "cal", "m.ics", windowStart, windowEnd);
    QCOMPARE(content.events.size(), maxOccurrencesPerWindow);
    QCOMPARE(content.problems.size(), 1);
    // The number is spelled out here, so a change of maxOccurrencesPerWindow needs a change here
    // too.
    QVERIFY(content.problems.first().contains(QStringLiteral("10000")));
}

// Defines main with a QCoreApplication, so no display is needed. The class has Q_OBJECT inside a
// .cpp file, which is why the moc output is included below.
QTEST_GUILESS_MAIN(TestIcsReader)
#include "test_ics_reader.moc"
