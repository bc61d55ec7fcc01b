/*
 * Checks a date pager that keeps two windows of dates in step: `items`, with one date per page,
 * and `convenienceItems`, a strip of date groups. Tests that need a generator build it on a clock
 * stopped at createdAt(), move it as a view would, and compare both windows, both page positions
 * and the selected date with calendar dates. A view's move takes two calls in order: jump() puts
 * the position on a page, then the matching change handler gets the same index and does the
 * selecting and growing. verifyInStep() holds the invariant that the longer paging tests check
 * between moves.
 */
#include "AnalyticsTestEnvironment.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "platform/time/Clock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using kairu::testing::local;
using Dates = QList<QDateTime>;

namespace {

// Wednesday 12 March 2025, 15:00 local.
QDateTime createdAt()
{
    return local(2025, 3, 12, 15);
}

// Steps are counted on QDate and only then turned into a time, so a day of 23 or 25 hours does not
// shift the entries after it. With a step of 7, five entries from 24 February 2025 are the Mondays
// 24 February and 3, 10, 17 and 24 March.
Dates days(QDate first, int count, int step = 1)
{
    Dates out;
    for (int i = 0; i < count; ++i)
        out.append(first.addDays(qint64(i) * step).startOfDay());
    return out;
}

// Each entry is counted from `first`, not from the entry before it, so a day clipped by a short
// month would not carry over into later months.
Dates months(QDate first, int count)
{
    Dates out;
    for (int i = 0; i < count; ++i)
        out.append(first.addMonths(i).startOfDay());
    return out;
}

// What the paged views rely on: the main pager shows the selected period, and the strip the group holding it.
void verifyInStep(const TimeSlideShowGenerator& g)
{
    const int page = g.page().index();
    // The page needs a neighbour on both sides, so sitting on the first or last page is a failure.
    // A failed check returns from this helper only: the calling test is marked as failed but runs
    // on.
    QVERIFY2(page > 0 && page < g.items().size() - 1, qPrintable(QString::number(page)));
    QCOMPARE(g.items()[page], g.selectedDate());
    // value() gives an empty group for a position outside the strip, which the next check reports
    // as a failure instead of reading out of range.
    const Dates& group = g.convenienceItems().value(g.conveniencePage().index());
    QVERIFY(!group.isEmpty());
    QVERIFY(group.first() <= g.selectedDate() && g.selectedDate() <= group.last());
}

// Ascending without repeats.
bool ascending(const Dates& dates)
{
    // A list with no entry or one entry passes. Equal neighbours fail, so a period that does not
    // move on is caught.
    for (qsizetype i = 1; i < dates.size(); ++i)
        if (!(dates[i - 1] < dates[i]))
            return false;
    return true;
}

} // namespace

class TestTimeSlideShowGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creation_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<Dates>("items");
        QTest::addColumn<Dates>("firstOfEachGroup");
        QTest::addColumn<Dates>("middleGroup");
        QTest::addColumn<QDateTime>("end");
        // Five days around the 12th put it at index 2. The groups are weeks from Monday to Sunday,
        // and the middle one, starting on 10 March, holds the 12th.
        QTest::newRow("daily") << "Day" << local(2025, 3, 12) << days(QDate(2025, 3, 10), 5)
                               << days(QDate(2025, 2, 24), 5, 7) << days(QDate(2025, 3, 10), 7)
                               << local(2025, 3, 13);
        // A group holds five weeks, so the groups start 35 days apart: 16 December plus 70 days is
        // 24 February, the start of the middle group. The selected Monday, 10 March, is that
        // group's third entry.
        QTest::newRow("weekly") << "Week" << local(2025, 3, 10) << days(QDate(2025, 2, 24), 5, 7)
                                << days(QDate(2024, 12, 16), 5, 35) << days(QDate(2025, 2, 24), 5, 7)
                                << local(2025, 3, 17);
        QTest::newRow("monthly") << "Month" << local(2025, 3, 1) << months(QDate(2025, 1, 1), 5)
                                 << Dates{local(2024, 3, 1), local(2024, 8, 1), local(2025, 1, 1),
                                          local(2025, 6, 1), local(2025, 11, 1)}
                                 << months(QDate(2025, 1, 1), 5) << local(2025, 4, 1);
        // The selected day itself anchors custom periods, not a Monday: 15 January plus two
        // periods of 28 days is 12 March. Groups span 5 x 28 = 140 days, so 10 April 2024 plus 280
        // days is 15 January 2025.
        QTest::newRow("custom 28") << "Custom:28" << local(2025, 3, 12) << days(QDate(2025, 1, 15), 5, 28)
                                   << days(QDate(2024, 4, 10), 5, 140) << days(QDate(2025, 1, 15), 5, 28)
                                   << local(2025, 4, 9);
    }

    void creation()
    {
        QFETCH(QString, raw);
        QFETCH(Dates, firstOfEachGroup);
        const ManualClock clock(createdAt());
        const TimeSlideShowGenerator g(AnalyticsDateRange::fromRawValue(raw), clock);
        QTEST(g.selectedDate(), "selected");
        QTEST(g.items(), "items");
        // Both windows start with five entries and the selected one in the middle, which leaves
        // two on either side.
        QCOMPARE(g.page().index(), 2);
        QCOMPARE(g.conveniencePage().index(), 2);
        QCOMPARE(g.convenienceItems().size(), 5);
        Dates firsts;
        for (const Dates& group : g.convenienceItems()) {
            QCOMPARE(group.size(), g.variant().timeSlideShowCount());
            firsts.append(group.first());
        }
        QCOMPARE(firsts, firstOfEachGroup);
        QTEST(g.convenienceItems()[2], "middleGroup");
        QTEST(g.selectedEndDate(), "end");
    }

    void normalizeDate_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("day of the spring change") << "Day" << local(2025, 3, 30, 12) << local(2025, 3, 30);
        QTest::newRow("custom is by day") << "Custom:7" << local(2025, 3, 12, 23, 59) << local(2025, 3, 12);
        QTest::newRow("Sunday night is the week of Monday")
            << "Week" << local(2025, 3, 16, 23, 30) << local(2025, 3, 10);
        // 1 January 2021 is a Friday, so its week began on Monday 28 December 2020. Pairing the
        // calendar year 2021 with week number 53 would miss it by about a year.
        QTest::newRow("new year's day in the old year's week 53")
            << "Week" << local(2021, 1, 1, 8) << local(2020, 12, 28);
        QTest::newRow("29 December in next year's week 1")
            << "Week" << local(2025, 12, 29, 8) << local(2025, 12, 29);
        QTest::newRow("3 January in the week of 29 December")
            << "Week" << local(2026, 1, 3, 8) << local(2025, 12, 29);
        QTest::newRow("last minute of a month") << "Month" << local(2025, 3, 31, 23, 59) << local(2025, 3, 1);
        // At 23:30 UTC on the 11th it is already the 12th in local time. The instant has to be
        // converted before its time of day is dropped, or the result would be 11 March.
        QTest::newRow("UTC instant read locally")
            << "Day" << QDateTime(QDate(2025, 3, 11), QTime(23, 30), Qt::UTC) << local(2025, 3, 12);
    }

    void normalizeDate()
    {
        QFETCH(QString, raw);
        QFETCH(QDateTime, date);
        QTEST(TimeSlideShowGenerator::normalizeDate(AnalyticsDateRange::fromRawValue(raw), date), "start");
    }

    // Seven calendar days across the spring change: 167 hours, not 168.
    void selectedEndDateInCalendarUnits()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator weekly(AnalyticsDateRange::weekly(), clock);
        // 26 March lies in the week from Monday 24 March, which contains the change on the 30th.
        // Adding 7 x 24 hours to that Monday would end at 01:00 on 31 March instead of midnight.
        weekly.setDate(local(2025, 3, 26), false);
        QCOMPARE(weekly.selectedEndDate(), local(2025, 3, 31));
        QCOMPARE(weekly.selectedDate().secsTo(weekly.selectedEndDate()), qint64(167 * 3600));
        TimeSlideShowGenerator monthly(AnalyticsDateRange::monthly(), clock);
        monthly.setDate(local(2025, 1, 20), false);
        QCOMPARE(monthly.selectedEndDate(), local(2025, 2, 1));
    }

    // The view moves the page, then reports it; near either end the window grows and the page follows.
    void growth_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Dates>("items");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("middle grows nothing") << 2 << days(QDate(2025, 3, 10), 5) << 2;
        // Index 1 is 11 March. Two days go in front, making the window 8 to 14 March, and the page
        // moves from 1 to 3 to keep showing the 11th.
        QTest::newRow("second page prepends") << 1 << days(QDate(2025, 3, 8), 7) << 3;
        // Index 3 is 13 March. Two days go on the end, which leaves the 13th at index 3, so the
        // page has no need to move.
        QTest::newRow("second to last appends") << 3 << days(QDate(2025, 3, 10), 7) << 3;
    }

    void growth()
    {
        QFETCH(int, index);
        QFETCH(int, pageAfter);
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        g.page().jump(index);
        g.onItemPageChange(index);
        QTEST(g.items(), "items");
        QCOMPARE(g.page().index(), pageAfter);
        // `index` counts in the window before growth, where index 0 is 10 March; `pageAfter` would
        // give the wrong day for the row that prepends.
        QCOMPARE(g.selectedDate(), local(2025, 3, 10 + index));
        // The strip stays on the week of 10 March.
        QCOMPARE(g.conveniencePage().index(), 2);
        QCOMPARE(g.convenienceItems().size(), 5);
        verifyInStep(g);
    }

    void stripGrowth()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::weekly(), clock);
        const auto before = g.convenienceItems();
        // Two groups go in front, and 16 December less 70 days is 7 October. The page shifts by
        // the same two, from 2 to 4, so the strip still shows the group it showed before.
        g.prependConvenienceItems();
        QCOMPARE(g.conveniencePage().index(), 4);
        QCOMPARE(g.convenienceItems().size(), 7);
        QCOMPARE(g.convenienceItems().mid(2), before);
        QCOMPARE(g.convenienceItems()[0], days(QDate(2024, 10, 7), 5, 7));
        // Appending moves no existing index, so the page stays at 4. The last group started on 5
        // May, and the new ones follow 35 and 70 days later.
        g.appendConvenienceItems();
        QCOMPARE(g.convenienceItems().size(), 9);
        QCOMPARE(g.convenienceItems()[7], days(QDate(2025, 6, 9), 5, 7));
        QCOMPARE(g.convenienceItems()[8], days(QDate(2025, 7, 14), 5, 7));
        QCOMPARE(g.conveniencePage().index(), 4);
    }

    // Paging the main pager back out of the strip's week turns the strip and re-centres the window on the
    // selected day.
    void mainPagerTurnsTheStrip()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        // Reporting index 1 grows the window from 10 to 14 March into 8 to 14 March. That is why
        // index 2 is 10 March in the next move and index 1 is 9 March in the one after it.
        g.page().jump(1);
        g.onItemPageChange(1); // 11 March
        QCOMPARE(g.convenienceItems()[g.conveniencePage().index()], days(QDate(2025, 3, 10), 7));
        g.page().jump(2);
        g.onItemPageChange(2); // 10 March, still the same week
        QCOMPARE(g.conveniencePage().index(), 2);
        g.page().jump(1);
        g.onItemPageChange(1); // Sunday 9 March
        QCOMPARE(g.selectedDate(), local(2025, 3, 9));
        QCOMPARE(g.convenienceItems()[g.conveniencePage().index()], days(QDate(2025, 3, 3), 7));
        // Turned back to group 1, which grew two groups in front.
        QCOMPARE(g.conveniencePage().index(), 3);
        QCOMPARE(g.convenienceItems().size(), 7);
        // Re-centred on 9 March, then grown in front, since the page reported was the second.
        QCOMPARE(g.items(), days(QDate(2025, 3, 5), 7));
        verifyInStep(g);

        // Forward out of the week again: the strip follows and grows at its end.
        g.onNextClick();
        QCOMPARE(g.selectedDate(), local(2025, 3, 10));
        QCOMPARE(g.convenienceItems()[g.conveniencePage().index()], days(QDate(2025, 3, 10), 7));
        verifyInStep(g);
    }

    // The user turns the strip: back selects the group's last period, forward its first.
    void userTurnsTheStrip_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("group");
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<int>("groupsAfter");
        QTest::addColumn<int>("stripPageAfter");
        // Group 1 runs from 3 to 9 March, so turning back selects Sunday the 9th. As the second
        // group it also triggers growth: two groups go in front and its index becomes 3.
        QTest::newRow("daily back") << "Day" << 1 << local(2025, 3, 9) << 7 << 3;
        // Group 3 starts on 17 March. It is the second to last, so the two new groups go behind it
        // and its index stays 3.
        QTest::newRow("daily forward") << "Day" << 3 << local(2025, 3, 17) << 7 << 3;
        QTest::newRow("weekly back") << "Week" << 1 << local(2025, 2, 17) << 7 << 3;
        QTest::newRow("monthly forward") << "Month" << 3 << local(2025, 6, 1) << 7 << 3;
        // The first group starts on 10 April 2024, and its fifth period begins 4 x 28 = 112 days
        // later, on 31 July. Landing on the very first group adds none, so the strip keeps five
        // groups and page 0.
        QTest::newRow("custom back to the first group") << "Custom:28" << 0 << local(2024, 7, 31) << 5 << 0;
    }

    void userTurnsTheStrip()
    {
        QFETCH(QString, raw);
        QFETCH(int, group);
        QFETCH(QDateTime, selected);
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::fromRawValue(raw), clock);
        // Moves the main pager off centre without reporting it, so that finding page 2 afterwards
        // proves a reset.
        g.page().jump(3);
        g.conveniencePage().jump(group);
        g.onConvenienceItemPageChange(group, true);
        QCOMPARE(g.selectedDate(), selected);
        QCOMPARE(g.items(), g.variant().itemsInit(selected, clock));
        QCOMPARE(g.page().index(), 2);
        QTEST(int(g.convenienceItems().size()), "groupsAfter");
        QTEST(g.conveniencePage().index(), "stripPageAfter");
        QVERIFY(g.convenienceItems()[g.conveniencePage().index()].contains(selected));
    }

    void setDate_data()
    {
        QTest::addColumn<bool>("skipRerender");
        QTest::addColumn<Dates>("strip");
        QTest::newRow("rerender") << false << days(QDate(2025, 3, 17), 7);
        QTest::newRow("skip rerender keeps the strip") << true << days(QDate(2025, 3, 10), 7);
    }

    void setDate()
    {
        QFETCH(bool, skipRerender);
        QFETCH(Dates, strip);
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        // Grown windows first, so the reset shows.
        g.page().jump(1);
        g.onItemPageChange(1);
        g.prependConvenienceItems();
        const int groupsBefore = int(g.convenienceItems().size());

        // The time of day must be dropped on the way in. When the strip is kept it stays on the
        // week of 10 March, which does not contain the 20th, so verifyInStep() would not hold in
        // that row.
        g.setDate(local(2025, 3, 20, 18, 45), skipRerender);
        QCOMPARE(g.selectedDate(), local(2025, 3, 20));
        QCOMPARE(g.items(), days(QDate(2025, 3, 18), 5));
        QCOMPARE(g.page().index(), 2);
        QCOMPARE(g.convenienceItems()[g.conveniencePage().index()], strip);
        // The strip had seven groups after the prepend above. A rebuild brings it back to five,
        // while a kept strip still has seven.
        QCOMPARE(int(g.convenienceItems().size()), skipRerender ? groupsBefore : 5);
    }

    // A new kind takes effect with the next date, which rebuilds both windows.
    void variantThenDate()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::custom(28), clock);
        // Changing the kind leaves the dates alone, so until setDate() runs the window still shows
        // periods of 28 days under a kind of 7 days.
        g.setVariant(AnalyticsDateRange::custom(7));
        QCOMPARE(g.items(), days(QDate(2025, 1, 15), 5, 28));
        g.setDate(local(2025, 3, 10), false);
        QCOMPARE(g.items(), days(QDate(2025, 2, 24), 5, 7));
        QCOMPARE(g.selectedEndDate(), local(2025, 3, 17));
    }

    // Paging back one page at a time never reaches the first page and always shows the selected period,
    // across both clock changes of the year.
    void pagingBackNeverRunsOut_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::newRow("daily") << "Day";
        QTest::newRow("weekly") << "Week";
        QTest::newRow("monthly") << "Month";
        QTest::newRow("custom 28") << "Custom:28";
        // This length and the two 64-bit limits below must still give periods that move on: a step
        // of zero days would repeat a date and fail ascending().
        QTest::newRow("custom of no days") << "Custom:0";
        QTest::newRow("largest custom") << "Custom:9223372036854775807";
        QTest::newRow("smallest custom") << "Custom:-9223372036854775808";
    }

    void pagingBackNeverRunsOut()
    {
        QFETCH(QString, raw);
        const ManualClock clock(createdAt());
        const AnalyticsDateRange range = AnalyticsDateRange::fromRawValue(raw);
        TimeSlideShowGenerator g(range, clock);
        QDateTime expected = g.selectedDate();
        // Daily, 400 steps reach back from 12 March 2025 to 6 February 2024, past an autumn and a
        // spring change. With more than 1000 days per step, 400 steps would cover over a thousand
        // years, so such ranges take 40.
        const int steps = range.kind() == AnalyticsDateRange::Kind::custom && range.days() > 1000 ? 40 : 400;
        for (int i = 0; i < steps; ++i) {
            g.onPrevClick();
            // The expected date advances from its own last value, not from the generator's, so a
            // small drift in the generator cannot hide.
            expected = range.iterator(expected, -1, clock);
            QCOMPARE(g.selectedDate(), expected);
            // A step counted in hours would land on 23:00 or 01:00 once a clock change is crossed.
            QCOMPARE(g.selectedDate().time(), QTime(0, 0));
            verifyInStep(g);
        }
        QVERIFY(ascending(g.items()));
        for (const Dates& group : g.convenienceItems())
            QVERIFY(ascending(group));
        for (int i = 0; i < steps; ++i)
            g.onNextClick();
        // The clock stands still, so as many steps forward as back must end in the starting
        // period.
        QCOMPARE(g.selectedDate(), TimeSlideShowGenerator::normalizeDate(range, clock.now()));
        verifyInStep(g);
    }

    // One announcement per operation, however many properties and positions it moves.
    void oneAnnouncementPerOperation()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        QSignalSpy changed(&g, &TimeSlideShowGenerator::changed);

        // The generator passes on a change of its page position, so even a bare jump() counts
        // once.
        g.page().jump(1); // the view's own move, outside an operation
        QCOMPARE(changed.count(), 1);
        g.onItemPageChange(1); // selection and growth
        QCOMPARE(changed.count(), 2);
        // This jump is not reported, so the selection stays on 11 March. The report further down
        // then goes straight to 9 March, index 1 of the window from 8 to 14 March.
        g.page().jump(2);
        changed.clear();
        g.page().jump(1);
        changed.clear();
        g.onItemPageChange(1); // to 9 March: strip turned and grown, window re-centred and grown
        QCOMPARE(changed.count(), 1);
        g.onPrevClick();
        QCOMPARE(changed.count(), 2);
        g.setDate(local(2025, 6, 1), false);
        QCOMPARE(changed.count(), 3);
        g.prependItems();
        QCOMPARE(changed.count(), 4);
        g.onConvenienceItemPageChange(1, true);
        QCOMPARE(changed.count(), 5);
    }

    void positionsAnnounceWhetherTheyAnimate()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        QSignalSpy moves(&g.page(), &PagePosition::changed);
        // The page steps from 2 to 1, which adds two days in front, and then shifts from 1 to 3 so
        // that 11 March stays in view.
        g.onPrevClick();
        QCOMPARE(moves.count(), 2);
        QCOMPARE(moves[0][0].toBool(), true);  // the step back
        QCOMPARE(moves[1][0].toBool(), false); // the shift that keeps the period in view
        moves.clear();
        g.setDate(local(2025, 3, 1), true);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves[0][0].toBool(), false);
    }

    // Indices the paged view never reports change nothing.
    void badIndicesChangeNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("index");
        QTest::newRow("page below") << "item" << -1;
        // The new window has indices 0 to 4, so 5 is the first one past its end.
        QTest::newRow("page beyond") << "item" << 5;
        QTest::newRow("group below") << "group" << -1;
        QTest::newRow("group beyond") << "group" << 99;
    }

    void badIndicesChangeNothing()
    {
        QFETCH(QString, call);
        QFETCH(int, index);
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        const auto items = g.items();
        const auto groups = g.convenienceItems();
        QSignalSpy changed(&g, &TimeSlideShowGenerator::changed);
        // This has to come before the call that warns. It also makes the test fail if no matching
        // warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*ignored"_qs));
        if (call == u"item")
            g.onItemPageChange(index);
        else
            g.onConvenienceItemPageChange(index, true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(g.items(), items);
        QCOMPARE(g.convenienceItems(), groups);
        QCOMPARE(g.selectedDate(), local(2025, 3, 12));
    }

    // A strip position the views moved off the groups stops the main pager's report instead of reading past
    // it.
    void stripOffItsGroups()
    {
        const ManualClock clock(createdAt());
        TimeSlideShowGenerator g(AnalyticsDateRange::daily(), clock);
        // The jump comes before the spy is created, so its own announcement is not counted below.
        g.conveniencePage().jump(42);
        QSignalSpy changed(&g, &TimeSlideShowGenerator::changed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*ignored"_qs));
        g.onItemPageChange(3);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(g.selectedDate(), local(2025, 3, 12));
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestTimeSlideShowGenerator)
#include "test_timeslideshowgenerator.moc"
