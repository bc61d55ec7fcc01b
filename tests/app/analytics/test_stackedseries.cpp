/*
 * Tests how session pieces are summed into one series per category, with one value in seconds for
 * each day of a period, plus a break series at the end. Sessions from the fixture go through
 * allPieces and then generateStackedSeries together with a snapshot of the categories. One table
 * checks the sums as text rows and another the order of the series. The remaining tests cover
 * colours, and equality with hashing. Days are local calendar days, so the clock changes in Berlin
 * matter to the expected values.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"

#include "app/analytics/GenerateStackedSeries.h"
#include "app/model/project/NamedColors.h"

#include <QTest>

using namespace kairu;
using namespace kairu::testing;

namespace {

// "title: v0 v1 …" per series.
QStringList seriesRows(const QList<Series>& series)
{
    QStringList out;
    for (const Series& s : series) {
        QStringList values;
        // QString::number keeps six significant digits by default, which prints whole seconds
        // below one million exactly.
        for (const double v : s.data)
            values.append(QString::number(v));
        // A series without values is written as "Work:" with no space after it, which sets it
        // apart from a series of zeros.
        out.append(s.title + QLatin1Char(':') +
                   (values.isEmpty() ? QString() : QLatin1Char(' ') + values.join(' ')));
    }
    return out;
}

// A week from Monday 3 June 2024.
QDateTime june(int day, int hour, int minute = 0)
{
    return local(2024, 6, day, hour, minute);
}
const QDateTime weekStart = local(2024, 6, 3);
// The end is the midnight after the last day, so the week has the seven days from 3 to 9 June and
// 10 June lies outside.
const QDateTime weekEnd = local(2024, 6, 10);

} // namespace

class TestStackedSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void series_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("rows");
        // The break series is there even without sessions, with a 0 for each day.
        QTest::newRow("nothing: the break series of zeros")
            << QList<SessionTaskStruct>{} << weekStart << weekEnd
            << QStringList{"REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // Start and end fall on the same day, so there are no day values, yet the category of the
        // session still gets its series. An inverted period behaves the same way.
        QTest::newRow("one day's period: no values")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10)} << weekStart << june(3, 18)
            << QStringList{"Work:", "REST_KEY_SESSION:"};
        QTest::newRow("an inverted period: no values")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10)} << weekEnd << weekStart
            << QStringList{"Work:", "REST_KEY_SESSION:"};
        // The sessions on 2 and 10 June are dropped and only the one on 9 June counts, as 600 in
        // the last place.
        QTest::newRow("the day before, the last day and the end's day")
            << QList<SessionTaskStruct>{sessionAt("a", june(2, 9), 10), sessionAt("b", june(9, 9), 10),
                                        sessionAt("c", june(10, 9), 10)}
            << weekStart << weekEnd
            << QStringList{"Work: 0 0 0 0 0 0 600", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // The 120 minutes from 23:00 are split at midnight into 3600 seconds for 4 June and 3600
        // for 5 June.
        QTest::newRow("across midnight: two days")
            << QList<SessionTaskStruct>{sessionAt("a", june(4, 23), 120)} << weekStart << weekEnd
            << QStringList{"Work: 0 3600 3600 0 0 0 0", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // As the break's category row counts it.
        QTest::newRow("pauses come off breaks and focus alike")
            << QList<SessionTaskStruct>{sessionAt("a", june(5, 9), 20, "read", "", SessionTaskType::rest,
                                                  {{5, 5}}),
                                        sessionAt("b", june(5, 10), 60, "work", "",
                                                  SessionTaskType::fullFocus, {{20, 10}})}
            << weekStart << weekEnd
            << QStringList{"Read: 0 0 0 0 0 0 0", "Work: 0 0 3000 0 0 0 0",
                           "REST_KEY_SESSION: 0 0 900 0 0 0 0"};
        QTest::newRow("a pause record counts for its category")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "", SessionTaskType::pause)}
            << weekStart << weekEnd
            << QStringList{"Work: 600 0 0 0 0 0 0", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // The unknown category's 600 seconds join the 300 of "Work" in a single series; no second
        // series with the fallback's title appears.
        QTest::newRow("a deleted category adds to the fallback's series")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "deleted"),
                                        sessionAt("b", june(3, 10), 5)}
            << weekStart << weekEnd
            << QStringList{"Work: 900 0 0 0 0 0 0", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        QTest::newRow("only a deleted category")
            << QList<SessionTaskStruct>{sessionAt("a", june(8, 9), 10, "deleted")} << weekStart << weekEnd
            << QStringList{"Work: 0 0 0 0 0 600 0", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        QTest::newRow("an archived category has its own series")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "old")} << weekStart << weekEnd
            << QStringList{"Old: 600 0 0 0 0 0 0", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        QTest::newRow("two pieces of one day add up")
            << QList<SessionTaskStruct>{sessionAt("a", june(6, 9), 10), sessionAt("b", june(6, 11), 15)}
            << weekStart << weekEnd
            << QStringList{"Work: 0 0 0 1500 0 0 0", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // A session of zero length still creates its series. The pauses of 20 minutes in a session
        // of 10 leave -600, which is kept and not raised to 0. The session that ends before it
        // starts gives no series, so "Old" is absent.
        QTest::newRow("zero and negative lengths")
            << QList<SessionTaskStruct>{sessionAt("a", june(6, 9), 0),
                                        sessionAt("b", june(6, 11), 10, "read", "",
                                                  SessionTaskType::fullFocus, {{0, 10}, {0, 10}}),
                                        sessionAt("c", june(6, 12), -10, "old")}
            << weekStart << weekEnd
            << QStringList{"Read: 0 0 0 -600 0 0 0", "Work: 0 0 0 0 0 0 0",
                           "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // Berlin's clocks go forward on 31 March 2024 and back on 27 October 2024.
        QTest::newRow("a week with a day of 23 hours")
            << QList<SessionTaskStruct>{sessionAt("a", local(2024, 3, 31, 23, 0), 30),
                                        sessionAt("b", local(2024, 3, 31, 3, 0), 10)}
            << local(2024, 3, 25) << local(2024, 4, 1)
            << QStringList{"Work: 0 0 0 0 0 0 2400", "REST_KEY_SESSION: 0 0 0 0 0 0 0"};
        // The 27th holds 14400 seconds from midnight plus 1800 before the next one, 16200 in all.
        // A fixed 24 hours would end that day at 23:00 and move the late session to the 28th. The
        // last session keeps only its 600 seconds before November.
        QTest::newRow("a month with a day of 25 hours")
            << QList<SessionTaskStruct>{sessionAt("a", local(2024, 10, 27, 23, 30), 60),
                                        sessionAt("b", local(2024, 10, 27, 0, 0), 240),
                                        sessionAt("c", local(2024, 10, 31, 23, 50), 20)}
            << local(2024, 10, 1) << local(2024, 11, 1)
            << QStringList{"Work: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 16200 1800 0 0 600",
                           "REST_KEY_SESSION: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"};
    }
    void series()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, rows);
        QCOMPARE(seriesRows(generateStackedSeries(allPieces(sessions), start, end, categories())), rows);
    }

    void order_data()
    {
        QTest::addColumn<QList<Project>>("projects");
        QTest::addColumn<QStringList>("titles");
        // Series are sorted by title and then by category id, and the break series is added after
        // the sorting, so it stays last.
        QTest::newRow("the break series last, whatever the titles")
            << QList<Project>{category("z", "Zebra", ColorHash::one), category("a", "Apple", ColorHash::two)}
            << QStringList{"Apple", "Zebra", "REST_KEY_SESSION"};
        // The comparison is by character code and not by language rules, so "B" comes before "a".
        QTest::newRow("upper case before lower case")
            << QList<Project>{category("a", "apple", ColorHash::one), category("b", "Banana", ColorHash::two)}
            << QStringList{"Banana", "apple", "REST_KEY_SESSION"};
        QTest::newRow("equal titles by category id")
            << QList<Project>{category("b", "Same", ColorHash::one), category("a", "Same", ColorHash::two)}
            << QStringList{"Same", "Same", "REST_KEY_SESSION"};
        // The category sorts by its title like any other, before "Z", and is not merged with the
        // real break series.
        QTest::newRow("a category named like the break series")
            << QList<Project>{category("x", "REST_KEY_SESSION", ColorHash::one),
                              category("a", "Z", ColorHash::two)}
            << QStringList{"REST_KEY_SESSION", "Z", "REST_KEY_SESSION"};
    }
    void order()
    {
        QFETCH(QList<Project>, projects);
        QFETCH(QStringList, titles);
        QList<SessionTaskStruct> sessions;
        // Each category needs a session, since a category without one gets no series. The project
        // id serves as both session id and category id.
        for (const Project& p : projects)
            sessions.append(sessionAt(p.id, june(3, 9), 10, p.id));
        const ProjectSnapshot service(projects, projects.first());
        const QList<Series> series = generateStackedSeries(allPieces(sessions), weekStart, weekEnd, service);
        QStringList got;
        for (const Series& s : series)
            got.append(s.title);
        QCOMPARE(got, titles);
        // With equal titles the list of titles cannot show which series came first, so the colours
        // decide. This row passes "b" before "a", so the sorted order is the reverse of the input.
        if (projects.first().title == projects.last().title) {
            QCOMPARE(series[0].color, projects.last().hexColor.color()); // id "a" first
            QCOMPARE(series[1].color, projects.first().hexColor.color());
        }
    }

    void colours()
    {
        // The break carries the category "old" but is counted in the last series, so "Old" appears
        // with its own colour and the break series with DSGray.
        const QList<Series> series = generateStackedSeries(
            allPieces({sessionAt("a", june(3, 9), 10, "read"),
                       sessionAt("b", june(3, 10), 10, "old", "", SessionTaskType::rest)}),
            weekStart, weekEnd, categories());
        QCOMPARE(series.size(), 3);
        QCOMPARE(series[0].title, QStringLiteral("Old")); // the category a break carries has its series
        QCOMPARE(series[0].color, archived().hexColor.color());
        QCOMPARE(series[1].color, read().hexColor.color());
        QCOMPARE(series[2].color, DSGray());
    }

    void equalityAndHash()
    {
        const Series a{{1, 2}, "Work", work().hexColor.color()};
        // Each entry differs from a in one member only, with the title differing just in case, so
        // every member has to take part in the comparison.
        QList<Series> others{{{1, 3}, "Work", a.color},
                             {{1, 2}, "work", a.color},
                             {{1, 2}, "Work", DSGray()},
                             {{1, 2}, "Work", std::nullopt}};
        QCOMPARE(qHash(a), qHash(Series(a)));
        QCOMPARE(qHash(NormalizedSeries{a, a}), qHash(NormalizedSeries{a, Series(a)}));
        for (const Series& other : others) {
            QVERIFY(!(a == other));
            // Unequal values may share a hash in general. For these fixed values a difference is
            // required, to show that data, title and colour all enter the hash.
            QVERIFY(qHash(a) != qHash(other));
            // Only the second member differs here, so comparing the first one alone would not be
            // enough.
            QVERIFY(!(NormalizedSeries{a, a} == NormalizedSeries{a, other}));
        }
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestStackedSeries)
#include "test_stackedseries.moc"
