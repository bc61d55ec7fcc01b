#include "IcsText.h"
#include "platform/calendarstore/IcsReader.h"
#include "platform/calendarstore/IcsWriter.h"

#include <QtTest>

using namespace kairu;
using kairu::test::icsFile;
using kairu::test::vevent;

namespace {

const QDateTime windowStart(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
const QDateTime windowEnd(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
const QDateTime stamp(QDate(2025, 2, 1), QTime(8, 0), Qt::UTC);

QList<StoreEvent> readBack(const QByteArray& data)
{
    const IcsFileContent content = readIcsFile(data, "cal", "f.ics", windowStart, windowEnd);
    if (!content.problems.isEmpty())
        qWarning() << content.problems;
    QList<StoreEvent> events = content.events;
    std::sort(events.begin(), events.end(),
              [](const StoreEvent& a, const StoreEvent& b) { return a.startDate < b.startDate; });
    return events;
}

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
    QCOMPARE(read.uid, written.uid);
    QCOMPARE(read.title, written.title);
    QCOMPARE(read.notes, written.notes);
    QCOMPARE(read.url, written.url);
    QCOMPARE(read.isAllDay, written.isAllDay);
    QCOMPARE(read.startDate.toMSecsSinceEpoch(), written.startDate.toMSecsSinceEpoch());
    QCOMPARE(read.endDate.toMSecsSinceEpoch(), written.endDate.toMSecsSinceEpoch());
    QCOMPARE(read.alarms, written.alarms);
    QCOMPARE(read.sessionId, written.sessionId);
}

} // namespace

Q_DECLARE_METATYPE(kairu::StoreEvent)

class TestIcsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void keepsTheRestOfTheFile();
    void occurrenceChange();
    void occurrenceRemoval();
};

void TestIcsWriter::roundTrip_data()
{
    QTest::addColumn<StoreEvent>("written");
    const QDateTime nine(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    QTest::newRow("utc") << makeEvent("u1", nine, nine.addSecs(3600));
    const QTimeZone newYork("America/New_York");
    QTest::newRow("new york") << makeEvent("u2", QDateTime(QDate(2025, 3, 10), QTime(9, 0), newYork),
                                           QDateTime(QDate(2025, 3, 10), QTime(9, 30), newYork));
    const QTimeZone tokyo("Asia/Tokyo");
    QTest::newRow("tokyo") << makeEvent("u3", QDateTime(QDate(2025, 7, 1), QTime(23, 0), tokyo),
                                        QDateTime(QDate(2025, 7, 2), QTime(1, 0), tokyo));
    StoreEvent allDay = makeEvent("u4", QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::LocalTime),
                                  QDateTime(QDate(2025, 3, 13), QTime(0, 0), Qt::LocalTime));
    allDay.isAllDay = true;
    QTest::newRow("all-day") << allDay;
    StoreEvent full = makeEvent("u5", nine, nine.addSecs(1800));
    full.title = "Plan, then; review\\ all\nnext line 🎯";
    full.notes = "Notes; with, commas\nand 𝄞";
    full.url = "https://example.org/a?b=c";
    StoreAlarm sound;
    sound.relativeOffset = -90.5;
    sound.type = StoreAlarmType::audio;
    sound.soundName = "file:///usr/share/sounds/bell.oga";
    StoreAlarm mail;
    mail.absoluteDate = nine.addSecs(-86400);
    mail.type = StoreAlarmType::email;
    mail.emailAddress = "me@example.org";
    StoreAlarm before5, atStart, absolute;
    before5.relativeOffset = -300.0;
    atStart.relativeOffset = 0.0;
    absolute.absoluteDate = nine.addSecs(-3600);
    full.alarms = {before5, atStart, absolute, sound, mail};
    full.sessionId = "S-1, a;b\\c\nd";
    QTest::newRow("every field") << full;
}

void TestIcsWriter::roundTrip()
{
    QFETCH(StoreEvent, written);
    const auto data = icsWithEvent({}, written, stamp);
    QVERIFY2(data, qPrintable(data.error()));
    const QList<StoreEvent> read = readBack(*data);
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
    StoreEvent changed = readBack(original).first();
    changed.title = "renamed";
    const auto data = icsWithEvent(original, changed, stamp);
    QVERIFY(data);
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
    QList<StoreEvent> before = readBack(original);
    QCOMPARE(before.size(), 3);
    StoreEvent moved = before[1];
    moved.title = "standup, later";
    moved.startDate = moved.startDate.addSecs(3600);
    moved.endDate = moved.endDate.addSecs(3600);
    const auto data = icsWithEvent(original, moved, stamp);
    QVERIFY(data);
    QVERIFY(data->contains("RECURRENCE-ID"));
    const QList<StoreEvent> after = readBack(*data);
    QCOMPARE(after.size(), 3);
    compareWritten(after[0], before[0]);
    compareWritten(after[1], moved);
    QCOMPARE(after[1].eventIdentifier, before[1].eventIdentifier);
    compareWritten(after[2], before[2]);
    // Changing the same occurrence again updates its override instead of adding one.
    moved.title = "third title";
    const auto twice = icsWithEvent(*data, moved, stamp);
    QVERIFY(twice);
    QCOMPARE(twice->count("RECURRENCE-ID"), 1);
    QCOMPARE(readBack(*twice)[1].title, QStringLiteral("third title"));
}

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
    const auto data = icsWithoutOccurrence(original, "s", before[1].occurrenceIdentifier);
    QVERIFY(data);
    QVERIFY(!data->contains("moved"));
    const QList<StoreEvent> after = readBack(*data);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].eventIdentifier, before[0].eventIdentifier);
    QCOMPARE(after[1].eventIdentifier, before[2].eventIdentifier);
}

QTEST_GUILESS_MAIN(TestIcsWriter)
#include "test_ics_writer.moc"
