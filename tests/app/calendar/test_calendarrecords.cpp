/*
 * Checks how calendars and events from the store become the app's own records, through
 * toCalendarDomain and toEventCalendarDomain. Each slot whose name ends in _data builds a table,
 * and Qt Test runs the slot of the same name once per row. Events start from one complete sample
 * that a row or test then alters, so a failure points at the altered field. The slots share only
 * constants and can run in any order.
 */
#include "app/calendar/types/CalendarDomain.h"
#include "app/calendar/types/EventCalendarDomain.h"

#include <QtTest>

using namespace kairu;

// Test columns carry values by metatype, hence these declarations; the macro has to stand outside
// any namespace, so the names are qualified.
Q_DECLARE_METATYPE(kairu::StoreEvent)
Q_DECLARE_METATYPE(kairu::StoreCalendar)

namespace {

// The two calendars differ in identifier and in the final flag, which lets them serve both as a
// mismatched pair and as the true and false cases. Initialisation is by position, so swapping
// string fields in the struct would still compile but fill them wrongly.
const StoreCalendar work{QStringLiteral("acct/work"), QStringLiteral("Work"), QStringLiteral("#1e88e5"),
                         QStringLiteral("acct"), true};
const StoreCalendar holidays{QStringLiteral("acct/holidays"), QStringLiteral("Holidays"),
                             QStringLiteral("#8e8e93"), QStringLiteral("acct"), false};

StoreEvent standup()
{
    StoreEvent e;
    e.eventIdentifier = QStringLiteral("0123456789abcdef-1");
    e.uid = QStringLiteral("u1");
    // Ties the sample to `work`: it converts against that calendar and is refused against
    // `holidays`.
    e.calendarIdentifier = work.calendarIdentifier;
    e.title = QStringLiteral("Standup");
    e.notes = QStringLiteral("room 4");
    // The explicit zone keeps the moment independent of the machine's own: 09:00 here is 08:00
    // UTC.
    e.startDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), QTimeZone("Europe/Berlin"));
    e.endDate = QDateTime(QDate(2025, 3, 10), QTime(9, 30), QTimeZone("Europe/Berlin"));
    return e;
}

} // namespace

class TestCalendarRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What each store event becomes; absent texts are empty, a missing identity or time gives nothing.
    void eventConversion_data()
    {
        QTest::addColumn<StoreEvent>("input");
        QTest::addColumn<StoreCalendar>("calendar");
        // When this is false the test stops before reading title and notes, but a row must still
        // fill every column.
        QTest::addColumn<bool>("converts");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");

        StoreEvent e = standup();
        QTest::newRow("whole") << e << work << true << "Standup"
                               << "room 4";
        // Starting afresh keeps the previous row's change from leaking into this one.
        e = standup();
        // A null QString equals an empty one, so the expected "" accepts either.
        e.title = QString();
        QTest::newRow("no title") << e << work << true << ""
                                  << "room 4";
        e = standup();
        e.notes = QString();
        QTest::newRow("no notes") << e << work << true << "Standup"
                                  << "";
        e = standup();
        e.eventIdentifier.clear();
        QTest::newRow("no identifier") << e << work << false << ""
                                       << "";
        e = standup();
        e.startDate = QDateTime();
        QTest::newRow("no start") << e << work << false << ""
                                  << "";
        e = standup();
        e.endDate = QDateTime();
        QTest::newRow("no end, all else there") << e << work << false << ""
                                                << "";
        QTest::newRow("another calendar's") << standup() << holidays << false << ""
                                            << "";
        e = standup();
        // Outer spaces, a line break, punctuation and a non-ASCII letter would expose any trimming
        // or escaping.
        e.title = QStringLiteral("  line\nbreak; ,\\ \u00e9  ");
        QTest::newRow("title verbatim")
            << e << work << true << QStringLiteral("  line\nbreak; ,\\ \u00e9  ") << "room 4";
    }

    void eventConversion()
    {
        QFETCH(StoreEvent, input);
        QFETCH(StoreCalendar, calendar);
        QFETCH(bool, converts);
        const std::optional<EventCalendarDomain> record = toEventCalendarDomain(input, calendar);
        // A mismatch ends the test here, so the record is only read below when there is one.
        QCOMPARE(record.has_value(), converts);
        if (!record)
            return;
        QCOMPARE(record->id, input.eventIdentifier);
        QTEST(record->title, "title");
        QTEST(record->notes, "notes");
        QCOMPARE(record->startDate, input.startDate);
        QCOMPARE(record->endDate, input.endDate);
        QCOMPARE(record->calendar.id, calendar.calendarIdentifier);
    }

    // All-day and multi-day events keep the store's dates and zone: nothing is clipped or shifted.
    void datesUnchanged_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::newRow("all day") << QDateTime(QDate(2025, 3, 10), QTime(0, 0))
                                 << QDateTime(QDate(2025, 3, 11), QTime(0, 0)) << true;
        // Crosses three midnights, so cutting the event to one day would show.
        QTest::newRow("three days, zoned")
            << QDateTime(QDate(2025, 3, 9), QTime(22, 15), QTimeZone("Asia/Tokyo"))
            << QDateTime(QDate(2025, 3, 12), QTime(1, 0), QTimeZone("Asia/Tokyo")) << false;
        // The 250 and 999 milliseconds would be lost if times passed through whole seconds.
        QTest::newRow("milliseconds") << QDateTime(QDate(2025, 3, 10), QTime(9, 0, 0, 250), Qt::UTC)
                                      << QDateTime(QDate(2025, 3, 10), QTime(9, 0, 1, 999), Qt::UTC) << false;
    }

    void datesUnchanged()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        StoreEvent e = standup();
        e.startDate = start;
        e.endDate = end;
        e.isAllDay = allDay;
        const auto record = toEventCalendarDomain(e, work);
        QVERIFY(record);
        QCOMPARE(record->startDate, start);
        // QDateTime equality compares moments only: 22:15 in Tokyo equals 13:15 UTC, so a lost
        // zone needs its own check.
        QCOMPARE(record->startDate.timeZone(), start.timeZone());
        QCOMPARE(record->endDate, end);
        QCOMPARE(record->isAllDay, allDay);
        QCOMPARE(record->title, QStringLiteral("Standup"));
    }

    // A record is a copy: changing the event afterwards leaves it as it was.
    void recordIsASnapshot()
    {
        StoreEvent e = standup();
        const auto first = toEventCalendarDomain(e, work);
        e.title = QStringLiteral("Moved");
        // The start is now 10:00, after the 09:30 end, and a record is still expected.
        e.startDate = e.startDate.addSecs(3600);
        const auto second = toEventCalendarDomain(e, work);
        QCOMPARE(first->title, QStringLiteral("Standup"));
        QCOMPARE(second->title, QStringLiteral("Moved"));
        QCOMPARE(first->startDate.addSecs(3600), second->startDate);
    }

    void calendarConversion_data()
    {
        QTest::addColumn<StoreCalendar>("calendar");
        QTest::addColumn<QColor>("color");
        // QColor equality includes alpha and colour model, so the parsed text must give an opaque
        // RGB colour.
        QTest::newRow("writable") << work << QColor(0x1e, 0x88, 0xe5);
        QTest::newRow("read-only") << holidays << QColor(0x8e, 0x8e, 0x93);
    }

    void calendarConversion()
    {
        QFETCH(StoreCalendar, calendar);
        const CalendarDomain domain = toCalendarDomain(calendar);
        QCOMPARE(domain.id, calendar.calendarIdentifier);
        QCOMPARE(domain.title, calendar.title);
        QTEST(domain.color, "color");
        QCOMPARE(domain.allowContentModifications, calendar.allowsContentModifications);
        // Every event of the calendar carries the same flag.
        StoreEvent e = standup();
        // Without this the `holidays` row would pair a `work` event with another calendar and get
        // no record to read.
        e.calendarIdentifier = calendar.calendarIdentifier;
        QCOMPARE(toEventCalendarDomain(e, calendar)->calendar.allowContentModifications,
                 calendar.allowsContentModifications);
    }
};

// No GUI application is created; QColor works without one.
QTEST_GUILESS_MAIN(TestCalendarRecords)
#include "test_calendarrecords.moc"
