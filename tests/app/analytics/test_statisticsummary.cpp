/*
 * Checks the statistics summary of a period, as built by generateStatisticSummary, against figures
 * worked out by hand, plain recounts and other routes to the same result. Small fixed session
 * lists or seeded random ones go in, and the cells, chart rows, bars and session list that come
 * out are compared as text or numbers. Two overloads are covered: one takes the sessions of two
 * periods, the other takes day sums already made with toBreakdownDayWrapper and sumDayPieces, plus
 * the sessions to list. Qt Test runs the private slots in turn and fills a data-driven one from
 * the slot of the same name ending in _data. The slots share no fields, only process-wide state
 * such as the default locale.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/GenerateStackedSeries.h"
#include "app/analytics/GenerateStatisticSummary.h"
#include "app/analytics/types/BreakProject.h"
#include "app/model/date/ConvertSecondToHHMM.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <thread>

using namespace kairu;
using namespace kairu::testing;

namespace {

// Without an hour this is the midnight at which a day starts, which is what the period bounds
// need; with one it places a session inside the day.
QDateTime march(int day, int hour = 0, int minute = 0)
{
    return local(2024, 3, day, hour, minute);
}

// The week of 11 March beside the week before.
SessionStatisticSummary weekSummary(const QList<SessionTaskStruct>& st,
                                    const QList<SessionTaskStruct>& prevSt,
                                    const AnalyticsFilter& filter = {})
{
    // The end is exclusive, so the week covers the 11th to the 17th. The current start also closes
    // the earlier period, which therefore runs from the 4th to the 10th.
    return generateStatisticSummary(categories(), st, prevSt, march(11), march(18), march(4), filter);
}

// Order and repeats are kept, so a comparison with this list checks the order of the sessions
// shown as well as which ones they are.
QStringList ids(const SessionTaskSelection& sessions)
{
    QStringList out;
    for (const SessionTaskStruct& s : sessions)
        out.append(s.id);
    return out;
}

// "id total ratio last" per distribution row.
QStringList chartRows(const QList<ProgressChart>& rows)
{
    // Going through text makes the ratios comparable: arg() writes a double with six significant
    // digits, so 4500 / 8700 becomes 0.517241, and 4500.0 becomes plain 4500. A total of a million
    // seconds or more would turn into exponent form.
    QStringList out;
    for (const ProgressChart& row : rows)
        out.append(QStringLiteral("%1 %2 %3 %4")
                       .arg(row.id)
                       .arg(row.totalSecond)
                       .arg(row.ratio)
                       .arg(row.lastTotalSecond));
    return out;
}

// Takes its session by value, so the caller's copy stays without notes and can be used beside the
// result.
SessionTaskStruct withNotes(SessionTaskStruct session)
{
    session.notes = QStringLiteral("went well");
    return session;
}

// Hand-made figures in many tests rest on this list. Focus is 45 minutes for w1 (60 less a 15
// minute pause that begins after 10), 30 for w2 and 40 for r1; breaks are 15 + 15. In seconds that
// is work 4500, read 2400 and breaks 1800, 8700 together. Only w2 and b2 carry notes, one focus
// session and one break, and b2 belongs to read so that hiding a category can be told apart from
// hiding breaks.
QList<SessionTaskStruct> week()
{
    return {sessionAt("w1", march(11, 9), 60, "work", "Write", SessionTaskType::fullFocus, {{10, 15}}),
            withNotes(sessionAt("w2", march(12, 14), 30, "work", "Write", SessionTaskType::endEarly)),
            sessionAt("r1", march(12, 16), 40, "read", "Read", SessionTaskType::partialFocus),
            sessionAt("b1", march(12, 10), 15, "work", "Walk", SessionTaskType::rest),
            withNotes(sessionAt("b2", march(13, 10), 15, "read", "Walk", SessionTaskType::rest))};
}

// Gives the earlier figures: work 1800 seconds, read 1800 and breaks 600, with focus spread over
// two days.
QList<SessionTaskStruct> weekBefore()
{
    return {sessionAt("p1", march(5, 9), 30, "work", "Write"),
            sessionAt("p2", march(6, 9), 30, "read", "Read", SessionTaskType::endEarly),
            sessionAt("p3", march(6, 11), 10, "work", "Walk", SessionTaskType::rest)};
}

// The arguments name what to leave out, not what to keep. Breaks are hidden by putting REST_KEY
// among the categories.
AnalyticsFilter hiding(QSet<QString> projects, QSet<SessionTaskType> types = {}, bool notesOnly = false)
{
    return AnalyticsFilter{std::move(projects), std::move(types), notesOnly};
}

} // namespace

// Columns are tied to their tests by name and type at run time only: renaming or retyping one in a
// _data slot means changing the matching QFETCH variable or QTEST name too, and the compiler will
// not point it out.
class TestStatisticSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins what a period without sessions shows, cell by cell, since each cell has its own way of
    // saying nothing: 0min, 0.0/1, a dash or not-a-number.
    void bothPeriodsEmpty()
    {
        const SessionStatisticSummary summary = weekSummary({}, {});
        // The bars are still those made for the seven days and the known categories, only without
        // any pieces, so the chart keeps its frame.
        QVERIFY(summary.stackedSeriesData ==
                generateStackedSeries(Pieces{}, march(11), march(18), categories()));
        QVERIFY(summary.byIntention.isEmpty());
        QVERIFY(summary.filteredSt.isEmpty());
        // The break row is there even with nothing to show, while categories without time get no
        // row.
        QCOMPARE(summary.progressChart.size(), 1);
        const ProgressChart& row = summary.progressChart.first();
        QCOMPARE(row.id, REST_KEY);
        QCOMPARE(row.totalSecond, 0.0);
        QCOMPARE(row.lastTotalSecond, 0.0);
        // The share is a row's seconds divided by the sum of the rows, here 0 / 0.
        QVERIFY(std::isnan(row.ratio));
        const AnalyticsSummary& cells = summary.analyticsSummary;
        // The second pair of parentheses keeps the preprocessor from splitting the braces at their
        // commas into several macro arguments.
        QVERIFY((cells.totalFocusedNeutralDistracted == std::array<int, 3>{0, 0, 0}));
        QCOMPARE(cells.totalFocus.current, QStringLiteral("0min"));
        QCOMPARE(cells.totalFocus.prev, QStringLiteral("0min"));
        // The change is (current - previous) / previous, so an empty earlier period gives 0 / 0
        // here.
        QVERIFY(std::isnan(cells.totalFocus.changeRatio));
        QCOMPARE(cells.totalBreak.current, QStringLiteral("0min"));
        QCOMPARE(cells.totalBreak.prev, QString());
        // Zero focus over zero break reads as 0.0; the infinity sign in ratioText appears only
        // when there is focus to divide.
        QCOMPARE(cells.focusBreakRatio.current, QStringLiteral("0.0/1"));
        QCOMPARE(cells.averagePerDay.current, QStringLiteral("0min"));
        // The previous average is written in another form than the current one, with the zero hour
        // kept and a space before the minutes.
        QCOMPARE(cells.averagePerDay.prev, QStringLiteral("0h 0min"));
        QCOMPARE(cells.mostFocusedDOT.current, QStringLiteral("-"));
        QCOMPARE(cells.mostFocusedDOT.prev, QStringLiteral("-"));
        // A time of day has no amount to compare, so the change stays a plain zero and not
        // not-a-number.
        QCOMPARE(cells.mostFocusedDOT.changeRatio, 0.0);
        QCOMPARE(cells.mostDistractedDOT.current, QStringLiteral("-"));
        // Not-a-number equals itself, so the same summary twice compares equal.
        QVERIFY(summary == weekSummary({}, {}));
    }

    // Checks the unfiltered cells, list and chart rows of the two fixed weeks against figures
    // derived from week() and weekBefore().
    void figures()
    {
        const SessionStatisticSummary summary = weekSummary(week(), weekBefore());
        const AnalyticsSummary& cells = summary.analyticsSummary;
        // w1, r1 and w2 give one each, in that order; the two breaks are not counted.
        QVERIFY((cells.totalFocusedNeutralDistracted == std::array<int, 3>{1, 1, 1}));
        // 45 + 30 + 40 minutes of focus, 30 of break.
        QCOMPARE(cells.totalFocus.current, QStringLiteral("1h55min"));
        QCOMPARE(cells.totalFocus.prev, QStringLiteral("1h"));
        // QCOMPARE compares doubles with a relative tolerance, so the expected value can be
        // written as the formula: 3300 / 3600, or about 0.917.
        QCOMPARE(cells.totalFocus.changeRatio, (6900.0 - 3600.0) / 3600.0);
        QCOMPARE(cells.totalBreak.current, QStringLiteral("30min"));
        QCOMPARE(cells.totalBreak.changeRatio, (1800.0 - 600.0) / 600.0);
        // 6900 / 1800 = 3.83 → 3.8; before 3600 / 600 = 6.
        QCOMPARE(cells.focusBreakRatio.current, QStringLiteral("3.8/1"));
        // The change is taken from the rounded 3.8, the figure on screen, which gives about
        // -0.367; the unrounded 3.833 would give -0.361 and fail.
        QCOMPARE(cells.focusBreakRatio.changeRatio, (3.8 - 6.0) / 6.0);
        // 45 min on the 11th, 70 on the 12th; before 30 on each of two days.
        QCOMPARE(cells.averagePerDay.current, QStringLiteral("57min"));
        // 3600 seconds over two days make 30 minutes. Only days with focus count: dividing by
        // seven would give about 8. The same holds for the current week, where 6900 / 2 = 3450
        // seconds shows as 57min, the half minute dropped.
        QCOMPARE(cells.averagePerDay.prev, QStringLiteral("0h 30min"));
        QCOMPARE(cells.mostFocusedDOT.current, QStringLiteral("$morning"));
        // w2 at 14:00 is the only session ended early in the week, and p2 at 9:00 the only one in
        // the week before, so each decides its cell alone.
        QCOMPARE(cells.mostDistractedDOT.current, QStringLiteral("$noon"));
        QCOMPARE(cells.mostDistractedDOT.prev, QStringLiteral("$morning"));
        // The sessions come out in the order they were passed in, not by time: b1 starts before w2
        // but stays behind it.
        QCOMPARE(ids(summary.filteredSt), (QStringList{"w1", "w2", "r1", "b1", "b2"}));
        // Categories are ordered by their current total, with the break row last whatever its
        // size. The final number is the same row's total in the earlier week.
        QCOMPARE(chartRows(summary.progressChart),
                 (QStringList{"work 4500 0.517241 1800", "read 2400 0.275862 1800",
                              "REST_KEY_SESSION 1800 0.206897 600"}));
    }

    // Each row hides something from the same two weeks. Shares are taken over what is still shown,
    // so they change for the remaining rows as well.
    void filters_data()
    {
        QTest::addColumn<AnalyticsFilter>("filter");
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QStringList>("chart");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("breaks");
        QTest::addColumn<QList<int>>("mood");
        // Breaks are hidden in both periods, so the earlier 600 seconds also read 0. The row
        // itself stays, and work's share becomes 4500 / 6900 = 0.652174.
        QTest::newRow("breaks hidden")
            << hiding({REST_KEY}) << QStringList{"w1", "w2", "r1"}
            << QStringList{"work 4500 0.652174 1800", "read 2400 0.347826 1800", "REST_KEY_SESSION 0 0 0"}
            << "1h55min"
            << "0min" << QList<int>{1, 1, 1};
        // Unlike a hidden category, a hidden type leaves no zero row behind: read had only r1 and
        // vanishes from the chart. The counts of sessions by type ignore this filter, so the
        // middle one is still 1.
        QTest::newRow("a type hidden hides breaks")
            << hiding({}, {SessionTaskType::partialFocus}) << QStringList{"w1", "w2"}
            << QStringList{"work 4500 1 1800", "REST_KEY_SESSION 0 0 0"} << "1h15min"
            << "0min" << QList<int>{1, 1, 1};
        // Hiding read removes r1 but keeps b2, a break filed under read: breaks answer to REST_KEY
        // and not to their category. Work's share becomes 4500 / 6300 = 0.714286.
        QTest::newRow("a category hidden keeps its row at zero")
            << hiding({"read"}) << QStringList{"w1", "w2", "b1", "b2"}
            << QStringList{"work 4500 0.714286 1800", "read 0 0 0", "REST_KEY_SESSION 1800 0.285714 600"}
            << "1h15min"
            << "30min" << QList<int>{1, 0, 1};
        // The rows keep the order of the whole period's totals, the hidden largest first.
        QTest::newRow("the largest category hidden keeps its place")
            << hiding({"work"}) << QStringList{"r1", "b1", "b2"}
            << QStringList{"work 0 0 0", "read 2400 0.571429 1800", "REST_KEY_SESSION 1800 0.428571 600"}
            << "40min"
            << "30min" << QList<int>{0, 1, 0};
        // The switch narrows the session list to w2 and b2 and changes nothing else, so the
        // expected figures equal those of figures().
        QTest::newRow("notes only leaves the figures")
            << hiding({}, {}, true) << QStringList{"w2", "b2"}
            << QStringList{"work 4500 0.517241 1800", "read 2400 0.275862 1800",
                           "REST_KEY_SESSION 1800 0.206897 600"}
            << "1h55min"
            << "30min" << QList<int>{1, 1, 1};
    }
    void filters()
    {
        QFETCH(AnalyticsFilter, filter);
        const SessionStatisticSummary summary = weekSummary(week(), weekBefore(), filter);
        QTEST(ids(summary.filteredSt), "sessions");
        QTEST(chartRows(summary.progressChart), "chart");
        QTEST(summary.analyticsSummary.totalFocus.current, "focus");
        QTEST(summary.analyticsSummary.totalBreak.current, "breaks");
        // The array is copied into a list because QTEST needs the value to have the very type its
        // column was declared with.
        const auto& mood = summary.analyticsSummary.totalFocusedNeutralDistracted;
        QTEST((QList<int>{mood[0], mood[1], mood[2]}), "mood");
    }

    // Goes further than the matching row of filters(), which looks at chosen cells: here the whole
    // summary must be equal once the list is set aside.
    void notesOnlyKeepsFigures()
    {
        SessionStatisticSummary all = weekSummary(week(), weekBefore());
        SessionStatisticSummary notes = weekSummary(week(), weekBefore(), hiding({}, {}, true));
        QCOMPARE(ids(notes.filteredSt), (QStringList{"w2", "b2"}));
        // Makes the one field that may differ equal, so that the comparison below covers the
        // remaining fields.
        notes.filteredSt = all.filteredSt;
        QVERIFY(notes == all);
    }

    // Focus is 45 minutes in each row, so 30 minutes of break give 45 / 30 = 1.5, and a break of
    // equal length shows that the decimal is kept as 1.0.
    void ratioText_data()
    {
        QTest::addColumn<int>("breakMinutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("no break") << 0 << QStringLiteral("\u221e/1");
        QTest::newRow("30 min") << 30 << "1.5/1";
        QTest::newRow("equal") << 45 << "1.0/1";
    }
    void ratioText()
    {
        QFETCH(int, breakMinutes);
        QList<SessionTaskStruct> sessions{sessionAt("f", march(12, 9), 45)};
        // With zero minutes no break is added at all, so the first row tests a period without
        // breaks and not one with an empty break.
        if (breakMinutes > 0)
            sessions.append(
                sessionAt("b", march(12, 12), breakMinutes, "work", "Walk", SessionTaskType::rest));
        // The point whatever the locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto summary = weekSummary(sessions, {});
        // The default locale belongs to the whole process. It is set back before the check because
        // a failing QTEST returns at once and would leave the German one to the tests after it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTEST(summary.analyticsSummary.focusBreakRatio.current, "text");
    }

    // A session from 23:00 of the period's last day gives its first piece to this period; one crossing into
    // the period is listed once and counted once.
    void periodEnds()
    {
        // Each session has two hours, one on either side of a bound of the week: late runs to
        // 01:00 on the 18th, early from 23:00 on the 10th.
        const QList<SessionTaskStruct> sessions{
            sessionAt("late", march(17, 23), 120),
            sessionAt("early", march(10, 23), 120, "work", "Write", SessionTaskType::endEarly)};
        // The same list serves both periods, as each picks out its own part by its bounds.
        const auto summary = weekSummary(sessions, sessions);
        QCOMPARE(ids(summary.filteredSt), (QStringList{"late", "early"}));
        QVERIFY((summary.analyticsSummary.totalFocusedNeutralDistracted == std::array<int, 3>{1, 0, 1}));
        // An hour after midnight on the 11th and an hour before it on the 17th.
        QCOMPARE(summary.analyticsSummary.totalFocus.current, QStringLiteral("2h"));
        QCOMPARE(summary.analyticsSummary.mostDistractedDOT.current, QStringLiteral("$evening"));
    }

    // Every figure of the week against a plain recount of each session's time inside the week, less its
    // pauses: no second lost or day gained at a midnight, a break's pauses left out alike everywhere.
    void figuresAgainstARecount_data()
    {
        // The texts and ids are written by hand, so a mistake shared by the recount and the
        // summary would still show up.
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("breaks");
        QTest::addColumn<QStringList>("listed");
        // A break with pauses; each pair is the minutes from the start to the pause and the
        // pause's length, so {5, 5} in a 20 minute break leaves 15.
        const auto brk = [](const char* id, const QDateTime& start, int minutes,
                            QList<std::pair<int, int>> p) {
            return sessionAt(id, start, minutes, "work", "Walk", SessionTaskType::rest, p);
        };
        QTest::newRow("across midnight inside the week")
            << QList<SessionTaskStruct>{sessionAt("a", march(13, 23, 30), 60)} << "1h"
            << "0min" << QStringList{"a"};
        // The pause runs from 23:50 to 00:10, ten minutes on each day, leaving 120 - 20 = 100
        // minutes.
        QTest::newRow("across midnight, with a pause over it")
            << QList<SessionTaskStruct>{sessionAt("a", march(13, 23), 120, "work", "Write",
                                                  SessionTaskType::fullFocus, {{50, 20}})}
            << "1h40min"
            << "0min" << QStringList{"a"};
        // Ending as the week starts, it belongs to the week before alone.
        QTest::newRow("ending at the week's first midnight")
            << QList<SessionTaskStruct>{sessionAt("a", march(10, 23), 60)} << "0min"
            << "0min" << QStringList{};
        // The counterpart of the row before: the session touches the bound from inside, so its
        // whole hour counts and it is listed.
        QTest::newRow("ending at the week's last midnight")
            << QList<SessionTaskStruct>{sessionAt("a", march(17, 23), 60)} << "1h"
            << "0min" << QStringList{"a"};
        QTest::newRow("into the next week")
            << QList<SessionTaskStruct>{sessionAt("a", march(17, 23, 30), 60)} << "30min"
            << "0min" << QStringList{"a"};
        QTest::newRow("a break with a pause")
            << QList<SessionTaskStruct>{sessionAt("f", march(12, 9), 60),
                                        brk("b", march(12, 11), 20, {{5, 5}})}
            << "1h"
            << "15min" << QStringList{"f", "b"};
        // The break runs from 23:50 to 00:20 and its pause from 23:55 to 00:05, so both days lose
        // five minutes and 20 of the 30 remain.
        QTest::newRow("a break across midnight with a pause over it")
            << QList<SessionTaskStruct>{brk("b", march(14, 23, 50), 30, {{5, 10}})} << "0min"
            << "20min" << QStringList{"b"};
    }
    // Compares three results with one recount: the daily bars, the chart rows and the cells. They
    // are checked apart so that a second lost in only one of them is found.
    void figuresAgainstARecount()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        const QDateTime start = march(11);
        const QDateTime end = march(18);
        // Seconds of a span that fall inside the week, 0 when it lies outside or merely touches a
        // bound. For 23:30 on the 17th to 00:30 on the 18th the end is cut back to midnight, which
        // gives 1800.
        const auto inside = [&](const QDateTime& from, const QDateTime& to) {
            const QDateTime a = std::max(from, start);
            const QDateTime b = std::min(to, end);
            return b > a ? double(a.secsTo(b)) : 0.0;
        };
        double focus = 0;
        double breaks = 0;
        for (const SessionTaskStruct& session : sessions) {
            double seconds = inside(session.startDate, session.endDate);
            // A pause is clipped to its session first and to the week second, so only time that
            // was counted gets taken off. The rows have at most one pause per session, so
            // overlapping pauses need no merging.
            for (const SessionMeta& pause : session.meta)
                seconds -= inside(std::max(pause.startDate, session.startDate),
                                  std::min(pause.endDate, session.endDate));
            (session.type == SessionTaskType::rest ? breaks : focus) += seconds;
        }

        const SessionStatisticSummary summary = weekSummary(sessions, {});
        double seriesFocus = 0;
        double seriesBreaks = 0;
        for (const Series& series : summary.stackedSeriesData) {
            // One value per day of the week; an eighth would mean that the excluded end day got
            // in.
            QCOMPARE(series.data.size(), 7);
            for (const double value : series.data)
                (series.title == REST_KEY ? seriesBreaks : seriesFocus) += value;
        }
        double rowFocus = 0;
        double rowBreaks = 0;
        for (const ProgressChart& row : summary.progressChart)
            (row.id == REST_KEY ? rowBreaks : rowFocus) += row.totalSecond;
        // Totals are compared in seconds, where a one second slip at midnight shows; the texts
        // below would round it away.
        QCOMPARE(seriesFocus, focus);
        QCOMPARE(seriesBreaks, breaks);
        QCOMPARE(rowFocus, focus);
        QCOMPARE(rowBreaks, breaks);
        QTEST(summary.analyticsSummary.totalFocus.current, "focus");
        QTEST(summary.analyticsSummary.totalBreak.current, "breaks");
        // Ties the text to the recounted seconds as well as to the literal in the row.
        QCOMPARE(summary.analyticsSummary.totalFocus.current, convertSecondToHHMM(focus, true, false, false));
        QCOMPARE(summary.analyticsSummary.totalBreak.current,
                 convertSecondToHHMM(breaks, true, false, false));
        QTEST(ids(summary.filteredSt), "listed");
    }

    // A deleted category's sessions show under the category standing in for it (Work) and follow it in the
    // filter; its row keeps its own figures, matched by the stored id, so the shown rows add up to the
    // period's total.
    void deletedCategoryRows_data()
    {
        QTest::addColumn<AnalyticsFilter>("filter");
        QTest::addColumn<QStringList>("chart");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("listed");
        // The total is 9900 seconds: the 8700 of week() and 1200 from d1. Two rows read work, as
        // the deleted category's row is shown under that id, yet each has its own previous total,
        // 1800 and 600.
        QTest::newRow("nothing hidden")
            << AnalyticsFilter{}
            << QStringList{"work 4500 0.454545 1800", "read 2400 0.242424 1800", "work 1200 0.121212 600",
                           "REST_KEY_SESSION 1800 0.181818 600"}
            << "2h15min" << QStringList{"w1", "w2", "r1", "b1", "b2", "d1"};
        QTest::newRow("another category hidden")
            << hiding({"read"})
            << QStringList{"work 4500 0.6 1800", "read 0 0 0", "work 1200 0.16 600",
                           "REST_KEY_SESSION 1800 0.24 600"}
            << "1h35min" << QStringList{"w1", "w2", "b1", "b2", "d1"};
        // Both rows named work drop to zero and d1 leaves the list with w1 and w2. The breaks
        // stay, although b1 is filed under work.
        QTest::newRow("its stand-in hidden")
            << hiding({"work"})
            << QStringList{"work 0 0 0", "read 2400 0.571429 1800", "work 0 0 0",
                           "REST_KEY_SESSION 1800 0.428571 600"}
            << "40min" << QStringList{"r1", "b1", "b2"};
        // An id no category has any more cannot be picked in the filter; hiding it hides nothing.
        QTest::newRow("its own id hidden")
            << hiding({"deleted"})
            << QStringList{"work 4500 0.454545 1800", "read 2400 0.242424 1800", "work 1200 0.121212 600",
                           "REST_KEY_SESSION 1800 0.181818 600"}
            << "2h15min" << QStringList{"w1", "w2", "r1", "b1", "b2", "d1"};
    }
    void deletedCategoryRows()
    {
        QFETCH(AnalyticsFilter, filter);
        // The deleted category gets 20 minutes in this week and 10 in the one before, small enough
        // for its row to sort below work and read.
        QList<SessionTaskStruct> st = week();
        st.append(sessionAt("d1", march(14, 9), 20, "deleted", "Old notes"));
        QList<SessionTaskStruct> prevSt = weekBefore();
        prevSt.append(sessionAt("pd", march(7, 9), 10, "deleted", "Old notes"));
        const SessionStatisticSummary summary = weekSummary(st, prevSt, filter);
        QTEST(chartRows(summary.progressChart), "chart");
        QTEST(summary.analyticsSummary.totalFocus.current, "focus");
        QTEST(ids(summary.filteredSt), "listed");
        double rows = 0;
        double ratios = 0;
        for (const ProgressChart& row : summary.progressChart) {
            rows += row.totalSecond;
            ratios += row.ratio;
        }
        double bars = 0;
        for (const Series& series : summary.stackedSeriesData)
            for (const double value : series.data)
                bars += value;
        // Rows and bars split the same seconds in two ways, by category and by category and day,
        // so their sums must agree under each filter. A row dropped or counted twice because two
        // share an id would break this.
        QCOMPARE(rows, bars);
        // Each of the filters leaves some time shown, so the shares are real numbers and add up to
        // 1.
        QVERIFY(qAbs(ratios - 1) < 1e-9);
    }

    // Bad periods and sessions give a summary, not a failure.
    void badInput_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("empty period") << march(11) << march(11);
        QTest::newRow("inverted period") << march(18) << march(11);
        QTest::newRow("a year") << local(2024, 1, 1) << local(2025, 1, 1);
        QTest::newRow("invalid dates") << QDateTime() << QDateTime();
    }
    // Two sessions without a positive length are added, one ending before it starts and one ending
    // as it starts, so bad periods and bad sessions are tried together.
    void badInput()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QList<SessionTaskStruct> sessions = week();
        sessions.append(sessionAt("inverted", march(14, 10), -30));
        sessions.append(sessionAt("equal", march(14, 12), 0));
        const auto summary = generateStatisticSummary(categories(), sessions, weekBefore(), start, end,
                                                      start.addDays(-7), AnalyticsFilter{});
        // The break row is present even for an empty period, so an empty chart would mean the
        // summary was not built.
        QVERIFY(!summary.progressChart.isEmpty());
        // Building it again must give an equal summary, which would catch a result depending on
        // leftover or uninitialised values.
        QVERIFY(summary == generateStatisticSummary(categories(), sessions, weekBefore(), start, end,
                                                    start.addDays(-7), AnalyticsFilter{}));
    }

    // What the store's worker would do: sum each period's sessions in two chunks in any order. Over random
    // periods around the autumn clock change and random filters, the summary is the one from the lists.
    void listsAgainstSums()
    {
        // The seed is fixed, so a failing run can be repeated with the same data.
        QRandomGenerator random(96);
        const ProjectSnapshot snapshot = categories();
        const QList<AnalyticsFilter> filters{{},
                                             hiding({REST_KEY}),
                                             hiding({"read", "deleted"}),
                                             hiding({}, {SessionTaskType::endEarly}),
                                             hiding({"work"}, {}, true)};
        for (int run = 0; run < 200; ++run) {
            QList<SessionTaskStruct> sessions;
            const int count = random.bounded(40);
            for (int i = 0; i < count; ++i) {
                const QDateTime start = local(2024, 10, 10).addSecs(random.bounded(40 * 86400));
                // Lengths go from -60 to 1999 minutes, so some sessions are inverted and the
                // longest, over 33 hours, can cross two midnights. The ids are the loop index and
                // thus distinct.
                sessions.append(sessionAt(QString::number(i), start, random.bounded(-60, 2000),
                                          QStringList{"work", "read", "old", "deleted"}.at(random.bounded(4)),
                                          QStringList{"Write", "write", "Read"}.at(random.bounded(3)),
                                          SessionTaskType(random.bounded(5)), {{random.bounded(30), 5}}));
                // About a third get notes, which the last of the filters needs to have something
                // to keep and something to drop.
                if (random.bounded(3) == 0)
                    sessions.last().notes = QStringLiteral("note");
            }
            const QDateTime prevStart = local(2024, 10, 10).addDays(random.bounded(10));
            // The current period begins 1 to 14 days after the earlier one, so the two may differ
            // in length. It lasts 0 to 14 days, which lets empty periods occur as well.
            const QDateTime start = prevStart.addDays(random.bounded(1, 15));
            const QDateTime end = start.addDays(random.bounded(0, 15));
            const AnalyticsFilter& filter = filters.at(run % filters.size());

            // Makes a period's sums in two parts, as if fetched separately. The cut may fall at
            // either end and leave one part empty. Both parts count days from the same first date,
            // otherwise their sums could not be joined.
            const auto chunked = [&](const QDateTime& from, const QDateTime& to) {
                const qsizetype cut = random.bounded(sessions.size() + 1);
                QList<DayPieceSum> sums =
                    sumDayPieces(toBreakdownDayWrapper(sessions.mid(cut), from, to, true), from.date());
                sums += sumDayPieces(toBreakdownDayWrapper(sessions.first(cut), from, to, true), from.date());
                // The summary may not depend on the order in which sums arrive, so it is destroyed
                // here on purpose.
                std::shuffle(sums.begin(), sums.end(), random);
                return sums;
            };
            // The overload taking sums lists the sessions it is given, so those outside the period
            // are left out first: a session stays when it has at least one piece inside.
            QList<SessionTaskStruct> inPeriod;
            for (const SessionTaskStruct& session : sessions) {
                if (!toBreakdownDayWrapper(QList<SessionTaskStruct>{session}, start, end, true).isEmpty())
                    inPeriod.append(session);
            }
            const auto fromLists =
                generateStatisticSummary(snapshot, sessions, sessions, start, end, prevStart, filter);
            const auto fromSums =
                generateStatisticSummary(snapshot, chunked(start, end), chunked(prevStart, start), inPeriod,
                                         start, end, prevStart, filter);
            // The run number in the message tells which of the 200 periods and which filter
            // failed.
            QVERIFY2(fromLists == fromSums, qPrintable(QString::number(run)));
        }
    }

    // Sums made by the store's worker come with the period's sessions as fetched, where one id may appear
    // more than once: the first copy that passes the filter is the one listed, before notes narrow the list.
    void sessionsOnceById_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<AnalyticsFilter>("filter");
        QTest::addColumn<QStringList>("listed");
        const SessionTaskStruct a = sessionAt("a", march(11, 9), 30, "work", "Write");
        const SessionTaskStruct b = sessionAt("b", march(11, 10), 30, "read", "Read");
        // A second copy with the id of a but another category, so the listed id and category
        // together tell which copy was chosen.
        SessionTaskStruct aRead = a;
        aRead.projectId = QStringLiteral("read");
        aRead.name = QStringLiteral("copy");
        QTest::newRow("a repeated id listed once") << QList<SessionTaskStruct>{a, b, a, aRead}
                                                   << AnalyticsFilter{} << QStringList{"a/work", "b/read"};
        // With work hidden the first a fails the filter and does not use up its id, so the later
        // copy under read is listed, in its own place after b.
        QTest::newRow("the first copy that passes")
            << QList<SessionTaskStruct>{a, b, aRead} << hiding({"work"}) << QStringList{"b/read", "a/read"};
        // The first a passes the filter and takes the id, then falls out for having no notes. Its
        // later copy has notes but is not considered, which leaves only b.
        QTest::newRow("notes judged after the id")
            << QList<SessionTaskStruct>{a, withNotes(aRead), withNotes(b)} << hiding({}, {}, true)
            << QStringList{"b/read"};
    }
    void sessionsOnceById()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(AnalyticsFilter, filter);
        // The sums are empty because the list is built from the sessions alone; only the list is
        // looked at here.
        const SessionStatisticSummary summary =
            generateStatisticSummary(categories(), {}, {}, sessions, march(11), march(18), march(4), filter);
        QStringList listed;
        for (const SessionTaskStruct& session : summary.filteredSt)
            listed.append(session.id + u'/' + session.projectId);
        QTEST(listed, "listed");
    }

    // A caller that knows the ids are distinct gets the same summary without the search for repeats; told of
    // a list with a repeat, it is never told so.
    void distinctIdsKnown_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<bool>("distinct");
        const SessionTaskStruct a = sessionAt("a", march(11, 9), 30, "work", "Write");
        const SessionTaskStruct b = sessionAt("b", march(11, 10), 30, "read", "Read");
        // Rows stored without an id all read as an empty one.
        const SessionTaskStruct noId1 = sessionAt("", march(12, 9), 30, "work", "Write");
        const SessionTaskStruct noId2 = sessionAt("", march(12, 10), 30, "read", "Read");
        QTest::newRow("none") << QList<SessionTaskStruct>{} << true;
        // A single empty id is as good as any other; it becomes a repeat only with a second one.
        QTest::newRow("distinct") << QList<SessionTaskStruct>{a, b, noId1} << true;
        QTest::newRow("a repeat") << QList<SessionTaskStruct>{a, b, a} << false;
        QTest::newRow("two without an id") << QList<SessionTaskStruct>{noId1, a, noId2} << false;
    }
    void distinctIdsKnown()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(bool, distinct);
        QCOMPARE(hasDistinctIds(sessions), distinct);
        // Telling the generator that ids are distinct is a promise by the caller, so lists that
        // break it stop here.
        if (!distinct)
            return;
        const auto sums =
            sumDayPieces(toBreakdownDayWrapper(sessions, march(11), march(18), true), march(11).date());
        for (const AnalyticsFilter& filter : {AnalyticsFilter{}, hiding({"work"}), hiding({}, {}, true)}) {
            // Leaves out the last argument, so repeats are searched for; the call below passes
            // true and skips that search.
            const auto searched = generateStatisticSummary(categories(), sums, {}, sessions, march(11),
                                                           march(18), march(4), filter);
            const auto told = generateStatisticSummary(categories(), sums, {}, sessions, march(11), march(18),
                                                       march(4), filter, true);
            QVERIFY(searched == told);
        }
    }

    // Summaries of one kept list under two filters share its sessions: the list counts as changed exactly
    // when the sessions shown differ, so a pane remakes it then and only then.
    void filteredListOverOneKeptList_data()
    {
        QTest::addColumn<AnalyticsFilter>("first");
        QTest::addColumn<AnalyticsFilter>("second");
        QTest::addColumn<bool>("changed");
        QTest::newRow("no filter twice") << AnalyticsFilter{} << AnalyticsFilter{} << false;
        QTest::newRow("a category hidden twice") << hiding({"work"}) << hiding({"work"}) << false;
        QTest::newRow("hiding a category without sessions") << AnalyticsFilter{} << hiding({"none"}) << false;
        QTest::newRow("notes only switched on") << AnalyticsFilter{} << hiding({}, {}, true) << true;
        QTest::newRow("a category hidden") << AnalyticsFilter{} << hiding({"read"}) << true;
        // Two sessions each way, at other places of the list.
        QTest::newRow("notes only for a type hidden")
            << hiding({}, {}, true) << hiding({}, {SessionTaskType::partialFocus}) << true;
        QTest::newRow("other filters, the same sessions")
            << hiding({"read"}) << hiding({"read", "none"}) << false;
        QTest::newRow("one category hidden for the other") << hiding({"work"}) << hiding({"read"}) << true;
    }
    void filteredListOverOneKeptList()
    {
        QFETCH(AnalyticsFilter, first);
        QFETCH(AnalyticsFilter, second);
        QFETCH(bool, changed);
        const QList<SessionTaskStruct> sessions = week();
        const auto sums =
            sumDayPieces(toBreakdownDayWrapper(sessions, march(11), march(18), true), march(11).date());
        // The ids of week() are distinct, so true may be passed. Both summaries are made from this
        // one list, which is what lets them share its sessions.
        const auto a = generateStatisticSummary(categories(), sums, {}, sessions, march(11), march(18),
                                                march(4), first, true);
        const auto b = generateStatisticSummary(categories(), sums, {}, sessions, march(11), march(18),
                                                march(4), second, true);
        // Checks the expectation itself first, by comparing ids, before the quicker comparisons
        // are held against it.
        QCOMPARE(ids(a.filteredSt) != ids(b.filteredSt), changed);
        // Asked in both directions, as the answer must not depend on which summary came first.
        QCOMPARE(SessionStatisticChanges::between(a, b).filteredSt, changed);
        QCOMPARE(SessionStatisticChanges::between(b, a).filteredSt, changed);
        QCOMPARE(a.filteredSt == b.filteredSt, !changed);
    }

    // Thousands of sessions with ids repeated in random order: the list is the first of each id, in order.
    void manyRepeatedIds()
    {
        QRandomGenerator random(96);
        QList<SessionTaskStruct> sessions;
        // 5000 draws from 1500 ids repeat each about three times on average, far more than the
        // hand-made rows do.
        for (int i = 0; i < 5000; ++i)
            sessions.append(
                sessionAt(QString::number(random.bounded(1500)), march(11, 9), 30, "work", "Write"));
        QStringList expected;
        QSet<QString> seen;
        // A plain search for first occurrences gives the expected list, independent of how the
        // summary finds repeats.
        for (const SessionTaskStruct& session : sessions) {
            if (!seen.contains(session.id)) {
                seen.insert(session.id);
                expected.append(session.id);
            }
        }
        const SessionStatisticSummary summary =
            generateStatisticSummary(categories(), {}, {}, sessions, march(11), march(18), march(4), {});
        QCOMPARE(ids(summary.filteredSt), expected);
    }

    // Random months around the clock changes: the same summary on another thread.
    void anotherThread()
    {
        QRandomGenerator random(96);
        QList<SessionTaskStruct> sessions;
        for (int i = 0; i < 400; ++i) {
            // Starts are spread over 60 days from 1 March, so some sessions fall before the
            // period, some in it and some after.
            const QDateTime start = local(2024, 3, 1).addSecs(random.bounded(60 * 86400));
            const auto type = SessionTaskType(random.bounded(5));
            sessions.append(sessionAt(QString::number(i), start, random.bounded(-30, 1500),
                                      QStringList{"work", "read", "old", "deleted"}.at(random.bounded(4)),
                                      QStringList{"Write", "write", "Read"}.at(random.bounded(3)), type,
                                      {{random.bounded(20), random.bounded(10)}}));
        }
        const AnalyticsFilter filter = hiding({"old"}, {});
        const ProjectSnapshot snapshot = categories();
        // The sessions are passed for both periods; this result from the test's own thread is the
        // reference.
        const auto here = generateStatisticSummary(snapshot, sessions, sessions, local(2024, 3, 15),
                                                   local(2024, 4, 15), local(2024, 2, 15), filter);
        SessionStatisticSummary there;
        std::thread worker([&] {
            there = generateStatisticSummary(snapshot, sessions, sessions, local(2024, 3, 15),
                                             local(2024, 4, 15), local(2024, 2, 15), filter);
        });
        // Joining comes before the comparison because the worker writes there by reference, and
        // before any check that could return early: destroying a thread that is still joinable
        // ends the program.
        worker.join();
        QVERIFY(here == there);
        // Two empty summaries would be equal too, so this makes sure that the comparison had
        // sessions to compare.
        QVERIFY(!here.filteredSt.isEmpty());
    }
};

// The include that follows brings in the moc output, which a Q_OBJECT class defined in a .cpp file
// needs in order to link.
KAIRU_ANALYTICS_TEST_MAIN(TestStatisticSummary)
#include "test_statisticsummary.moc"
