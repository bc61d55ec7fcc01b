/*
 * Checks the periods that the week, month and custom containers derive from a date, when two
 * containers are equal, and which labels the bars below a chart get. A period runs from its first
 * midnight up to, but not including, the midnight at its end, and many cases probe that border or
 * a clock change inside the period. The last test joins both halves: it walks a month's period day
 * by day and collects the labels that are shown.
 */
#include "AnalyticsTestEnvironment.h"
#include "app/analytics/AnalyticsPeriodBounds.h"
#include "app/analytics/CustomAnalyticsContainer.h"
#include "app/analytics/MonthAnalyticsContainer.h"
#include "app/analytics/OverviewXLabel.h"
#include "app/analytics/WeekAnalyticsContainer.h"

#include <QTest>

using namespace kairu;
using namespace kairu::testing;

// Lets test tables hold these types as columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(AnalyticsOverviewPeriod)
Q_DECLARE_METATYPE(OverviewXLabel)

namespace kairu {

// QCOMPARE finds this through the namespace of its argument, so it must be in kairu for a failure
// to print the period. Qt Test frees the returned buffer, which QTest::toString allocates.
char* toString(const AnalyticsOverviewPeriod& period)
{
    return QTest::toString(period.type.rawValue() + u' ' + period.firstDate.toString(Qt::ISODate) +
                           u" … "_qs + period.lastDate.toString(Qt::ISODate));
}

// Prints for example "08/WED shown today", so a failure tells which of the three fields differs.
char* toString(const OverviewXLabel& label)
{
    return QTest::toString(label.lines.join(u'/') + (label.shown ? u" shown"_qs : u" hidden"_qs) +
                           (label.today ? u" today"_qs : QString()));
}

} // namespace kairu

class TestOverviewContainers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The week is the ISO one, Monday to Sunday, though the US locale starts its weeks on Sunday.
    void weekHoldsEveryInstantOfIt_data()
    {
        QTest::addColumn<QDateTime>("monday");
        // A plain week has 168 hours, the one with the spring change 167 and the one with the
        // autumn change 169.
        QTest::newRow("a plain week") << local(2024, 5, 6);
        QTest::newRow("holding the spring change") << local(2024, 3, 25);
        QTest::newRow("holding the autumn change") << local(2024, 10, 21);
        QTest::newRow("across the new year") << local(2024, 12, 30);
    }
    void weekHoldsEveryInstantOfIt()
    {
        QFETCH(QDateTime, monday);
        // The end is built from the calendar date. Adding 168 hours instead would miss midnight by
        // an hour in the two weeks with a clock change.
        const QDateTime nextMonday = local(monday.date().addDays(7).year(), monday.date().addDays(7).month(),
                                           monday.date().addDays(7).day());
        const AnalyticsOverviewPeriod expected{AnalyticsDateRange::weekly(), monday, nextMonday};
        // 37 minutes don't divide an hour evenly, so the probes fall on changing minutes. The last
        // step may stop well short of the end, which is why the final minute and millisecond are
        // tried separately.
        for (QDateTime at = monday; at < nextMonday; at = at.addSecs(37 * 60))
            QCOMPARE(WeekAnalyticsContainer{at}.period(), expected);
        QCOMPARE(WeekAnalyticsContainer{nextMonday.addSecs(-60)}.period(), expected);
        QCOMPARE(WeekAnalyticsContainer{nextMonday.addMSecs(-1)}.period(), expected);
        // Monday 00:00 already belongs to the new week, and the millisecond before it to the old
        // one.
        QVERIFY(WeekAnalyticsContainer{nextMonday}.period() != expected);
        QVERIFY(WeekAnalyticsContainer{monday.addMSecs(-1)}.period() != expected);
    }

    void bounds_data()
    {
        QTest::addColumn<AnalyticsOverviewPeriod>("period");
        QTest::addColumn<AnalyticsOverviewPeriod>("expected");
        QTest::addColumn<QDateTime>("prevFirstDate");
        const auto weekly = AnalyticsDateRange::weekly();
        const auto monthly = AnalyticsDateRange::monthly();
        // 1 January 2021 is a Friday, so its week starts on Monday 28 December. The end, 4
        // January, is the first day outside the week, and the previous period starts seven days
        // before the first.
        QTest::newRow("1 January in the last week of the year before")
            << WeekAnalyticsContainer{local(2021, 1, 1, 12)}.period()
            << AnalyticsOverviewPeriod{weekly, local(2020, 12, 28), local(2021, 1, 4)} << local(2020, 12, 21);
        QTest::newRow("31 December in the first week of the next year")
            << WeekAnalyticsContainer{local(2024, 12, 31, 23, 59)}.period()
            << AnalyticsOverviewPeriod{weekly, local(2024, 12, 30), local(2025, 1, 6)} << local(2024, 12, 23);
        // The previous start goes back a calendar month, not the period's own length: 29 days
        // before 1 February would be 3 January, not the 1st.
        QTest::newRow("a leap February against January")
            << MonthAnalyticsContainer{local(2024, 2, 29, 18)}.period()
            << AnalyticsOverviewPeriod{monthly, local(2024, 2, 1), local(2024, 3, 1)} << local(2024, 1, 1);
        QTest::newRow("March, holding the spring change")
            << MonthAnalyticsContainer{local(2024, 3, 31, 23, 59)}.period()
            << AnalyticsOverviewPeriod{monthly, local(2024, 3, 1), local(2024, 4, 1)} << local(2024, 2, 1);
        QTest::newRow("the first instant of a month")
            << MonthAnalyticsContainer{local(2024, 5, 1)}.period()
            << AnalyticsOverviewPeriod{monthly, local(2024, 5, 1), local(2024, 6, 1)} << local(2024, 4, 1);
        // The time 15:30 is dropped, so the run covers whole days from 28 March up to 4 April. The
        // clock change on the 31st makes it 167 hours long, yet both ends and the previous start
        // stay at midnight.
        QTest::newRow("custom week built at 15:30 across the spring change")
            << CustomAnalyticsContainer(local(2024, 3, 28, 15, 30), 7).period()
            << AnalyticsOverviewPeriod{AnalyticsDateRange::custom(7), local(2024, 3, 28), local(2024, 4, 4)}
            << local(2024, 3, 21);
        QTest::newRow("custom single day")
            << CustomAnalyticsContainer(local(2024, 5, 8, 8), 1).period()
            << AnalyticsOverviewPeriod{AnalyticsDateRange::custom(1), local(2024, 5, 8), local(2024, 5, 9)}
            << local(2024, 5, 7);
    }
    void bounds()
    {
        QFETCH(AnalyticsOverviewPeriod, period);
        QFETCH(AnalyticsOverviewPeriod, expected);
        QFETCH(QDateTime, prevFirstDate);
        QCOMPARE(period, expected);
        // The period the pane compares with, as its view model works it out from these bounds.
        QCOMPARE(
            AnalyticsPeriodBounds::overview(period.type, period.firstDate, period.lastDate).prevFirstDate,
            prevFirstDate);
    }

    void leapFebruaryHas29Days()
    {
        const AnalyticsOverviewPeriod february = MonthAnalyticsContainer{local(2024, 2, 10)}.period();
        // The last date is 1 March, just outside the month, so daysTo gives the day count without
        // adding one.
        QCOMPARE(february.firstDate.date().daysTo(february.lastDate.date()), 29);
        const AnalyticsOverviewPeriod common = MonthAnalyticsContainer{local(2023, 2, 10)}.period();
        QCOMPARE(common.firstDate.date().daysTo(common.lastDate.date()), 28);
    }

    void equality_data()
    {
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("expected");
        const QDateTime at1530 = local(2024, 5, 8, 15, 30);
        const QDateTime at0800 = local(2024, 5, 8, 8);
        // The containers are compared here, while the table is built, and the row stores only the
        // result. Both custom runs start at the midnight of 8 May, so their different times don't
        // matter.
        QTest::newRow("custom from 15:30 and 08:00 of one day")
            << (CustomAnalyticsContainer(at1530, 10) == CustomAnalyticsContainer(at0800, 10)) << true;
        // The same start with another length is another run.
        QTest::newRow("custom of other lengths")
            << (CustomAnalyticsContainer(at1530, 10) == CustomAnalyticsContainer(at1530, 11)) << false;
        QTest::newRow("custom from the next day")
            << (CustomAnalyticsContainer(at1530, 10) == CustomAnalyticsContainer(at1530.addDays(1), 10))
            << false;
        // Week and month containers compare their dates as given, not the periods they show.
        QTest::newRow("week of one instant")
            << (WeekAnalyticsContainer{at1530} == WeekAnalyticsContainer{at1530}) << true;
        QTest::newRow("week of two instants of one week")
            << (WeekAnalyticsContainer{at1530} == WeekAnalyticsContainer{at0800}) << false;
        QTest::newRow("month of two instants of one month")
            << (MonthAnalyticsContainer{at1530} == MonthAnalyticsContainer{at0800}) << false;
    }
    void equality()
    {
        QFETCH(bool, equal);
        QFETCH(bool, expected);
        QCOMPARE(equal, expected);
    }

    void customBoundsAreFixedAtMidnight()
    {
        const CustomAnalyticsContainer custom(local(2024, 5, 8, 15, 30), 30);
        QCOMPARE(custom.startDate(), local(2024, 5, 8));
        // 30 days from 8 May end at the midnight of 7 June, so 6 June is the last day inside.
        QCOMPARE(custom.endDate(), local(2024, 6, 7));
        QCOMPARE(custom.totalDays(), 30);
    }

    void xLabels_data()
    {
        QTest::addColumn<OverviewXLabel>("label");
        QTest::addColumn<OverviewXLabel>("expected");
        // 8 May 2024 is a Wednesday. The bars lie at midnight and now at 15:30, so a bar counts as
        // today by its date, not by the exact instant.
        const QDateTime now = local(2024, 5, 8, 15, 30);
        QTest::newRow("a Monday of the week")
            << weeklyXLabel(local(2024, 5, 6), now) << OverviewXLabel{{u"06"_qs, u"MON"_qs}, true, false};
        QTest::newRow("today in the week")
            << weeklyXLabel(local(2024, 5, 8), now) << OverviewXLabel{{u"08"_qs, u"WED"_qs}, true, true};
        QTest::newRow("the first bar of a month")
            << monthlyXLabel(0, local(2024, 5, 1), now) << OverviewXLabel{{u"01"_qs}, true, false};
        QTest::newRow("the second bar, hidden")
            << monthlyXLabel(1, local(2024, 5, 2), now) << OverviewXLabel{{u"02"_qs}, false, false};
        // Index 7 isn't a multiple of three, so the label is hidden, but the mark for today is set
        // all the same: the two flags are independent.
        QTest::newRow("today under a hidden label")
            << monthlyXLabel(7, local(2024, 5, 8), now) << OverviewXLabel{{u"08"_qs}, false, true};
        // The run starts on 10 May, so the 13th has index 3 and is shown.
        QTest::newRow("a custom run's fourth bar, counted from its first day")
            << monthlyXLabel(3, local(2024, 5, 13), now) << OverviewXLabel{{u"13"_qs}, true, false};
    }
    void xLabels()
    {
        QFETCH(OverviewXLabel, label);
        QFETCH(OverviewXLabel, expected);
        QCOMPARE(label, expected);
    }

    // Numbered bars: 1, 4 … 28 in a 30-day month; a 31-day month also numbers its 31st.
    void numberedDaysOfAMonth_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QStringList>("numbered");
        // Labels are shown at indexes 0, 3, 6 and so on, and the day is the index plus one. Index
        // 27 gives the 28th, and the next one, 30, exists only in a month of 31 days.
        QTest::newRow("30 days") << local(2024, 4, 1)
                                 << QStringList{u"01"_qs, u"04"_qs, u"07"_qs, u"10"_qs, u"13"_qs,
                                                u"16"_qs, u"19"_qs, u"22"_qs, u"25"_qs, u"28"_qs};
        QTest::newRow("31 days") << local(2024, 5, 1)
                                 << QStringList{u"01"_qs, u"04"_qs, u"07"_qs, u"10"_qs, u"13"_qs, u"16"_qs,
                                                u"19"_qs, u"22"_qs, u"25"_qs, u"28"_qs, u"31"_qs};
    }
    void numberedDaysOfAMonth()
    {
        QFETCH(QDateTime, first);
        QFETCH(QStringList, numbered);
        const AnalyticsOverviewPeriod month = MonthAnalyticsContainer{first}.period();
        QStringList shown;
        int idx = 0;
        // The index must advance with the day, as it decides which labels are shown. Stopping
        // before lastDate keeps the first day of the next month out.
        for (QDateTime day = month.firstDate; day < month.lastDate; day = day.addDays(1), ++idx) {
            // A current date years before the month means that no bar is today.
            const OverviewXLabel label = monthlyXLabel(idx, day, local(2020, 1, 1));
            if (label.shown)
                shown << label.lines.join(u' ');
        }
        QCOMPARE(shown, numbered);
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestOverviewContainers)

#include "test_overviewcontainers.moc"
