// The floating add menu's prefill: the reference date on the calendar's day at the present time of day, the
// event after it and the session before it.
#include "app/main/FloatingAddContextModel.h"

#include <QTest>
#include <QTimeZone>

using namespace kairu;

namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(const char* date, const char* time, const QTimeZone& zone = berlin)
{
    return QDateTime(QDate::fromString(QLatin1String(date), Qt::ISODate),
                     QTime::fromString(QLatin1String(time), Qt::ISODateWithMs), zone);
}

} // namespace

class TestFloatingAddContextModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referenceDate_data();
    void referenceDate();
    void theEventFollowsAndTheSessionPrecedesTheReference();
};

void TestFloatingAddContextModel::referenceDate_data()
{
    QTest::addColumn<QDateTime>("selectedDate");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime now = at("2024-03-04", "09:15:42.500");
    QTest::newRow("no day selected") << QDateTime() << now << now;
    QTest::newRow("today") << at("2024-03-04", "00:00:00") << now << at("2024-03-04", "09:15:42");
    QTest::newRow("another day") << at("2024-02-10", "00:00:00") << now << at("2024-02-10", "09:15:42");
    // The pager's day is read in the present zone: midnight in Berlin is the evening before in UTC.
    QTest::newRow("day given in another zone")
        << at("2024-02-09", "23:00:00", QTimeZone::utc()) << now << at("2024-02-10", "09:15:42");
    // A skipped time is the moment the clocks change, not the present moment on another day.
    QTest::newRow("a time the clocks skip on that day")
        << at("2024-03-31", "00:00:00") << at("2024-03-04", "02:30:00") << at("2024-03-31", "03:00:00");
    const QTimeZone havana("America/Havana");
    QTest::newRow("a change at midnight")
        << at("2026-03-08", "12:00:00", havana) << at("2026-03-04", "00:30:00", havana)
        << at("2026-03-08", "01:00:00", havana);
    QTest::newRow("the hour after the skip")
        << at("2024-03-31", "00:00:00") << at("2024-03-04", "03:30:00") << at("2024-03-31", "03:30:00");
}

void TestFloatingAddContextModel::referenceDate()
{
    QFETCH(QDateTime, selectedDate);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expected);
    const QDateTime reference = FloatingAddContextModel::referenceDate(selectedDate, now);
    QCOMPARE(reference, expected);
    QCOMPARE(reference.timeZone(), now.timeZone());
}

void TestFloatingAddContextModel::theEventFollowsAndTheSessionPrecedesTheReference()
{
    const QDateTime reference = at("2024-02-10", "09:15:42");
    const StartAndEndDate event = FloatingAddContextModel::calendarEventRange(reference, 25);
    QCOMPARE(event.startDate, reference);
    QCOMPARE(event.endDate, at("2024-02-10", "09:40:42"));

    const SessionTaskStruct session = FloatingAddContextModel::sessionRecord(reference, 25, u"p-1"_qs);
    SessionTaskStruct expected;
    expected.startDate = at("2024-02-10", "08:50:42");
    expected.endDate = reference;
    expected.type = SessionTaskType::fullFocus;
    expected.projectId = u"p-1"_qs;
    QCOMPARE(session, expected);
    QVERIFY(session.id.isEmpty() && session.name.isEmpty() && session.notes.isEmpty() &&
            session.meta.isEmpty());
}

QTEST_GUILESS_MAIN(TestFloatingAddContextModel)
#include "test_floatingaddcontextmodel.moc"
