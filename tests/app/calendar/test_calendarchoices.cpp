// The alert and repeat choices as tables: order, keys and ids, offsets, and alarms mapped back to choices by
// exact equality.
#include "app/calendar/CalendarAlertChoices.h"
#include "app/calendar/CalendarRepeatChoices.h"

#include <QtTest>

using namespace kairu;

// Lets the choices be used as data columns, which hold their values in QVariant.
Q_DECLARE_METATYPE(CalendarAlertChoices)

namespace {

// An alarm with just an offset in seconds, negative before the start; the other fields keep their
// defaults.
StoreAlarm relative(double seconds)
{
    StoreAlarm alarm;
    alarm.relativeOffset = seconds;
    return alarm;
}

} // namespace

class TestCalendarChoices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alertCasesInOrder()
    {
        using C = CalendarAlertChoices;
        // Lists are compared element by element, so a new choice or a changed order fails here.
        const QList<C> expected{C::none,      C::atTime,  C::fiveMin, C::tenMin, C::fivteenMin,
                                C::thirtyMin, C::oneHour, C::twoHour, C::oneDay, C::twoDay};
        QCOMPARE(C::allCases(), expected);
        // A set drops duplicates, so ten entries mean that no two of the ten choices share an id.
        QSet<QString> ids;
        for (const C choice : C::allCases())
            ids.insert(choice.id());
        QCOMPARE(ids.size(), 10);
    }

    void alertRows_data()
    {
        QTest::addColumn<CalendarAlertChoices>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<double>>("interval");
        using C = CalendarAlertChoices;
        // The key names the row as well as being the expected text, so a failure report shows
        // which choice it was.
        const auto row = [](C choice, const char* key, std::optional<double> interval) {
            QTest::newRow(key) << choice << QString::fromLatin1(key) << interval;
        };
        // No alert has no interval at all, while an alert at the time of the event has 0.0. Code
        // that tests the number instead of the optional would confuse the two.
        row(C::none, "$none", std::nullopt);
        row(C::atTime, "$at_time_of_event", 0.0);
        row(C::fiveMin, "$5_min_before", -300.0);
        row(C::tenMin, "$10_min_before", -600.0);
        row(C::fivteenMin, "$15_min_before", -900.0);
        row(C::thirtyMin, "$30_min_before", -1800.0);
        row(C::oneHour, "$1_hr_before", -3600.0);
        row(C::twoHour, "$2_hr_before", -7200.0);
        row(C::oneDay, "$1_day_before", -86400.0);
        row(C::twoDay, "$2_day_before", -172800.0);
    }

    // Each choice's key is its id; its alarm carries its offset and maps back to it.
    void alertRows()
    {
        QFETCH(CalendarAlertChoices, choice);
        QFETCH(QString, key);
        QFETCH(std::optional<double>, interval);
        QCOMPARE(choice.localizedDescription(), key);
        QCOMPARE(choice.id(), key);
        QCOMPARE(choice.timeInterval(), interval);
        const std::optional<StoreAlarm> alarm = choice.toAlarm();
        QCOMPARE(alarm.has_value(), interval.has_value());
        // "None" produces no alarm, so there is nothing to map back.
        if (!alarm)
            return;
        QCOMPARE(alarm->relativeOffset, interval);
        QVERIFY(!alarm->absoluteDate);
        QCOMPARE(CalendarAlertChoices::fromAlarm(*alarm), std::optional(choice));
    }

    void alarmsBackToChoices_data()
    {
        QTest::addColumn<StoreAlarm>("alarm");
        QTest::addColumn<std::optional<CalendarAlertChoices>>("choice");
        using C = CalendarAlertChoices;
        QTest::newRow("-300") << relative(-300) << std::optional<C>(C::fiveMin);
        QTest::newRow("0") << relative(0) << std::optional<C>(C::atTime);
        // Negative zero equals zero in floating point, so it is found as "at time" too.
        QTest::newRow("-0") << relative(-0.0) << std::optional<C>(C::atTime);
        // 45 and 20 minutes lie between the offered choices and are not rounded to a neighbour.
        QTest::newRow("-2700") << relative(-2700) << std::optional<C>();
        QTest::newRow("-1200") << relative(-1200) << std::optional<C>();
        QTest::newRow("positive") << relative(300) << std::optional<C>();
        // Half a second off is already no match, as offsets are compared exactly.
        QTest::newRow("-300.5") << relative(-300.5) << std::optional<C>();
        // An alarm at a fixed date has no offset from the start, so no choice fits it.
        StoreAlarm absolute;
        absolute.absoluteDate = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
        QTest::newRow("absolute") << absolute << std::optional<C>();
        // Five minutes before the end is no choice of the editor: it stays on the event as it is.
        StoreAlarm beforeTheEnd = relative(-300);
        // The offset alone would give five minutes before; this flag must keep it from matching.
        beforeTheEnd.relatedToEnd = true;
        QTest::newRow("-300 from the end") << beforeTheEnd << std::optional<C>();
    }

    void alarmsBackToChoices()
    {
        QFETCH(StoreAlarm, alarm);
        QFETCH(std::optional<CalendarAlertChoices>, choice);
        QCOMPARE(CalendarAlertChoices::fromAlarm(alarm), choice);
    }

    void repeatChoices()
    {
        using R = CalendarRepeatChoices;
        // The extra parentheses keep the commas inside the braces from being read as separators
        // between macro arguments.
        QVERIFY(CalendarRepeatChoice::allCases() == (QList<R>{R::none, R::day, R::week, R::month, R::year}));
        QStringList keys;
        for (const R choice : CalendarRepeatChoice::allCases()) {
            // The id is the text key itself, so changing a key changes the id with it.
            QCOMPARE(CalendarRepeatChoice::id(choice), CalendarRepeatChoice::localizedDescription(choice));
            keys.append(CalendarRepeatChoice::id(choice));
        }
        // The keys were collected in the order of allCases(), so this checks order and wording
        // together.
        QCOMPARE(keys, (QStringList{QStringLiteral("$none"), QStringLiteral("$every_day"),
                                    QStringLiteral("$every_week"), QStringLiteral("$every_month"),
                                    QStringLiteral("$every_year")}));
    }
};

QTEST_GUILESS_MAIN(TestCalendarChoices)
#include "test_calendarchoices.moc"
