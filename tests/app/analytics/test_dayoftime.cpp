/*
 * Checks how a clock time is sorted into a part of the day, how the parts are written as text,
 * icon names and hour labels, and how sessions are grouped by part around a reference day. Each
 * slot with a _data twin runs once per row of that table. The hour label test changes the default
 * locale of the whole process, so the per-test cleanup has to put it back.
 */
#include "app/analytics/types/DayOfTime.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QLocale>
#include <QTest>

using namespace kairu;

namespace {

SessionTaskStruct startingAt(const QString& id, const QDateTime& start)
{
    // The values fill the struct by position, so they must follow its field order. 1500 seconds
    // make every session 25 minutes long.
    return SessionTaskStruct{
        id, QString(), QString(), start, start.addSecs(1500), SessionTaskType::fullFocus, QString(), {}};
}

QDateTime march(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

} // namespace

class TestDayOfTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // locale set by one test can't reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fromDate_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<DayOfTime>("part");
        // The rows take the last minute before a border and the border itself: 03:59 is still
        // midnight and 04:00 is morning. Each part therefore holds its first hour and ends just
        // before the next part's.
        QTest::newRow("00:00") << QTime(0, 0) << DayOfTime::midnight;
        QTest::newRow("03:59") << QTime(3, 59) << DayOfTime::midnight;
        QTest::newRow("04:00") << QTime(4, 0) << DayOfTime::morning;
        QTest::newRow("11:59") << QTime(11, 59) << DayOfTime::morning;
        QTest::newRow("12:00") << QTime(12, 0) << DayOfTime::noon;
        QTest::newRow("17:59") << QTime(17, 59) << DayOfTime::noon;
        QTest::newRow("18:00") << QTime(18, 0) << DayOfTime::night;
        QTest::newRow("23:59") << QTime(23, 59) << DayOfTime::night;
    }
    void fromDate()
    {
        QFETCH(QTime, time);
        QFETCH(DayOfTime, part);
        QVERIFY(DayOfTimes::fromDate(QDateTime(QDate(2024, 3, 10), time)) == part);
    }

    // Stored texts are the label keys; cases, hours and icons as the header table has them.
    void cases()
    {
        QCOMPARE(toString(DayOfTime::night), QStringLiteral("$evening"));
        QCOMPARE(toString(DayOfTime::unknown), QStringLiteral("-"));
        // The stored text differs from the enumerator's name, so parsing "$night" must give an
        // empty optional.
        QVERIFY(DayOfTimeFromString(u"$evening") == DayOfTime::night);
        QVERIFY(!DayOfTimeFromString(u"$night").has_value());
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        QVERIFY((DayOfTimes::validCases() == QList<DayOfTime>{DayOfTime::midnight, DayOfTime::morning,
                                                              DayOfTime::noon, DayOfTime::night}));
        QCOMPARE(DayOfTimes::allCases().size(), 5);
        QVERIFY(DayOfTimes::allCases().last() == DayOfTime::unknown);
        QCOMPARE(DayOfTimes::startHour(DayOfTime::night), 18);
        QCOMPARE(DayOfTimes::toIconName(DayOfTime::unknown), QStringLiteral("sunset"));
        QCOMPARE(DayOfTimes::toIconName(DayOfTime::morning), QStringLiteral("sunrise"));
    }

    void hourLabels_data()
    {
        QTest::addColumn<int>("idx");
        QTest::addColumn<QString>("h24");
        QTest::addColumn<QString>("h12");
        QTest::newRow("0") << 0 << "00:00"
                           << "12:00 AM";
        QTest::newRow("4") << 4 << "04:00"
                           << "04:00 AM";
        QTest::newRow("9") << 9 << "09:00"
                           << "09:00 AM";
        QTest::newRow("12") << 12 << "12:00"
                            << "12:00 PM";
        QTest::newRow("13") << 13 << "13:00"
                            << "01:00 PM";
        // The closing index 24 stays "24:00" on the 24-hour clock but wraps to "12:00 AM" on the
        // other.
        QTest::newRow("24") << 24 << "24:00"
                            << "12:00 AM";
    }
    void hourLabels()
    {
        QFETCH(int, idx);
        // The same index is formatted twice, since the default locale at the time of the call
        // picks the clock.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QTEST(idxToHourFormat(idx), "h24");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTEST(idxToHourFormat(idx), "h12");
    }

    // Sessions of the reference day by their hour, any other day under midnight, in input order.
    void grouping()
    {
        // No sessions give no groups at all, not four empty ones.
        QVERIFY(groupTaskByDayOfTime({}, march(10, 0)).isEmpty());
        const QList<SessionTaskStruct> tasks{
            startingAt("a", march(10, 13)), startingAt("b", march(9, 13)), startingAt("c", march(10, 18, 30)),
            startingAt("d", march(10, 3)),  startingAt("e", march(11, 9)), startingAt("f", march(10, 9)),
            startingAt("g", march(10, 12))};
        // At 23:59 the reference is later than all sessions of the 10th, yet they count as its
        // own: the date decides. b (the 9th, 13:00) and e (the 11th, 09:00) land under midnight
        // despite their hours, and d gets there by its own 03:00.
        const auto groups = groupTaskByDayOfTime(tasks, march(10, 23, 59));
        const auto ids = [&](DayOfTime part) {
            QStringList out;
            for (const SessionTaskStruct& task : groups.value(part))
                out.append(task.id);
            return out;
        };
        QCOMPARE(ids(DayOfTime::noon), (QStringList{"a", "g"}));
        QCOMPARE(ids(DayOfTime::midnight), (QStringList{"b", "d", "e"}));
        QCOMPARE(ids(DayOfTime::night), QStringList{"c"});
        QCOMPARE(ids(DayOfTime::morning), QStringList{"f"});
        QVERIFY(!groups.contains(DayOfTime::unknown));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestDayOfTime)
#include "test_dayoftime.moc"
