/*
 * Checks the reduction of session pieces, cut at midnight, to sums per day, project, type,
 * intention key and part of the day. Fixed tables pin the exact sums, printed as one text row
 * each. A random test then feeds the same log to the project, intention and stacked series
 * functions twice, once as pieces and once as sums, and expects equal results. That equality is
 * what allows sums to stand in for pieces.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/GenerateByIntention.h"
#include "app/analytics/GenerateByProject.h"
#include "app/analytics/GenerateStackedSeries.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using namespace kairu;
using namespace kairu::testing;

namespace {

// "day project type key part: ms span pieces sessions first" per sum.
QStringList sumRows(const QList<DayPieceSum>& sums)
{
    // Qt fills the lowest marker first, so the arguments must keep the order of the format. The
    // call with four strings fills %2 to %5 in one pass, and %10 is read as marker ten, not as %1
    // followed by a zero.
    QStringList out;
    for (const DayPieceSum& s : sums)
        out.append(QStringLiteral("%1 %2 %3 %4 %5: %6 %7 %8 %9 %10")
                       .arg(s.dayIndex)
                       .arg(s.projectId, toString(s.type), s.intentionKey, toString(s.dayOfTime))
                       .arg(s.millisecondsMinusPause)
                       .arg(s.spanMilliseconds)
                       .arg(s.pieceCount)
                       .arg(s.sessionCount)
                       .arg(s.firstId));
    return out;
}

QDateTime october(int day, int hour, int minute = 0)
{
    return local(2024, 10, day, hour, minute);
}

bool sameRows(const QList<ProjectSummary>& a, const QList<ProjectSummary>& b)
{
    // Passing both ends of both lists makes lists of different length unequal instead of reading
    // past the shorter one. Totals must match exactly; only the ratio goes through same().
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto& x, const auto& y) {
        return x.project == y.project && x.totalSecond == y.totalSecond && same(x.ratio, y.ratio);
    });
}

bool sameRows(const QList<IntentionData>& a, const QList<IntentionData>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto& x, const auto& y) {
        return x.id == y.id && x.title == y.title && x.totalSecond == y.totalSecond &&
               x.sessionCount == y.sessionCount && x.project == y.project && same(x.ratio, y.ratio);
    });
}

// A short random log around Berlin's autumn clock change: any category (deleted and archived too), names that
// differ in case and spaces, every type, lengths from negative to a day and a half, pauses anywhere, and
// sessions that start together.
QList<SessionTaskStruct> randomSessions(QRandomGenerator& random, int serial)
{
    static const QStringList projectIds{"work", "read", "old", "deleted", ""};
    static const QStringList names{"Write", "write", "write ", "", "Read", QStringLiteral("e\u0301")};
    const QList<SessionTaskType>& types = SessionTaskTypes::allCases();
    QList<SessionTaskStruct> sessions;
    // Zero to eight sessions, so empty logs are covered too.
    const int count = random.bounded(9);
    // The first start is drawn from 24 October, the day before the period that the random test
    // cuts to. Steps of up to 20 hours can carry later sessions past its end on the 29th.
    QDateTime start = october(24, 0).addSecs(random.bounded(3600 * 24));
    for (int i = 0; i < count; ++i) {
        // One time in four the start doesn't move, which gives sessions that begin at the same
        // instant.
        if (random.bounded(4) != 0)
            start = start.addSecs(random.bounded(3600 * 20));
        // One length in eight is 0 to -59 minutes; the others run from 0 to 2159 minutes, just
        // under 36 hours.
        const int minutes = random.bounded(8) == 0 ? -random.bounded(60) : random.bounded(36 * 60);
        QList<std::pair<int, int>> pauses;
        // A pause is its offset and its length in minutes. The offset lies inside the session, but
        // up to 89 minutes of length may overrun the end or overlap the other pause. The max keeps
        // the bound positive for zero and negative lengths.
        for (int p = random.bounded(3); p > 0; --p)
            pauses.append({random.bounded(std::max(minutes, 1)), random.bounded(90)});
        // With at most eight sessions per log, serial * 100 + i never repeats an id between runs.
        sessions.append(sessionAt(
            QString::number(serial * 100 + i), start, minutes, projectIds[random.bounded(projectIds.size())],
            names[random.bounded(names.size())], types[random.bounded(types.size())], pauses));
    }
    return sessions;
}

} // namespace

class TestDayPieceSums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sums_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("nothing") << QList<SessionTaskStruct>{} << QStringList{};
        // "Write" and "write" fall under one key. Two sessions of 10 minutes span 1200000 ms, and
        // the pause of 3 minutes leaves 1020000. The first id is a, which starts earlier though it
        // comes second in the input.
        QTest::newRow("one key, two sessions, the earlier first")
            << QList<SessionTaskStruct>{sessionAt("b", october(21, 10), 10, "work", "write"),
                                        sessionAt("a", october(21, 9), 10, "work", "Write",
                                                  SessionTaskType::fullFocus, {{2, 3}})}
            << QStringList{"0 work fullFocus write_work $morning: 1020000 1200000 2 2 a"};
        // The second piece begins at 00:00 but stays under $evening, so the part follows the
        // session's start at 23:00, not the piece's. Its session count is 0, so adding the counts
        // over both days still gives one session.
        QTest::newRow("across midnight: two sums, the session counted in the first")
            << QList<SessionTaskStruct>{sessionAt("a", october(21, 23), 120, "read", "x",
                                                  SessionTaskType::rest)}
            << QStringList{"0 read rest x_read $evening: 3600000 3600000 1 1 a",
                           "1 read rest x_read $evening: 3600000 3600000 1 0 a"};
        // 04:00 on this day is five hours after midnight, yet it is where morning begins. The
        // index is 6 because the 27th is six dates after the 21st.
        QTest::newRow("the 25-hour day: one day, parts by the clock")
            << QList<SessionTaskStruct>{sessionAt("a", october(27, 2, 30), 10),
                                        sessionAt("b", october(27, 3, 30), 10),
                                        sessionAt("c", october(27, 4, 0), 10)}
            << QStringList{"6 work fullFocus write_work $midnight: 1200000 1200000 2 2 a",
                           "6 work fullFocus write_work $morning: 600000 600000 1 1 c"};
        QTest::newRow("the day after the 25-hour day")
            << QList<SessionTaskStruct>{sessionAt("a", october(28, 0, 0), 10)}
            << QStringList{"7 work fullFocus write_work $midnight: 600000 600000 1 1 a"};
        // A session of length zero still gives a sum with one piece, while the negative one leaves
        // no row. In the last session two pauses of 10 minutes in 10 minutes of span give 600000 -
        // 1200000 = -600000, which isn't raised to zero.
        QTest::newRow("zero and negative")
            << QList<SessionTaskStruct>{sessionAt("a", october(21, 12), 0, "old"),
                                        sessionAt("b", october(21, 18), -5, "old"),
                                        sessionAt("c", october(21, 18), 10, "old", "", SessionTaskType::pause,
                                                  {{0, 10}, {0, 10}})}
            << QStringList{"0 old fullFocus write_old $noon: 0 0 1 1 a",
                           "0 old pause _old $evening: -600000 600000 1 1 c"};
    }
    void sums()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, rows);
        // Day indexes count from 21 October. The lists are compared element by element, so the
        // order of the sums is checked as well.
        QCOMPARE(sumRows(sumDayPieces(allPieces(sessions), QDate(2024, 10, 21))), rows);
    }

    void withoutAFirstDayEveryPieceIsOnDayZero()
    {
        // Both pieces have the same project, type, key and part, so with the day left out they
        // merge into one sum of two pieces and one session.
        const auto sums = sumDayPieces(allPieces({sessionAt("a", october(21, 23), 120)}));
        QCOMPARE(sums.size(), 1);
        QCOMPARE(sums[0].dayIndex, 0);
        QCOMPARE(sums[0].pieceCount, 2);
        QCOMPARE(sums[0].sessionCount, 1);
    }

    // What the store's worker would do: sum the log in chunks of whole sessions, in any order, and reduce the
    // sums. Every function gives exactly what it gives over the pieces, and the totals agree with the
    // breakdown's own sum.
    void piecesAgainstTheirSums()
    {
        // The fixed seed lets a failing log be met again, and the failure message carries its run
        // number.
        QRandomGenerator random(95);
        const ProjectSnapshot service = categories();
        const QDateTime periodStart = october(25, 0);
        const QDateTime periodEnd = october(29, 0);
        const qint64 dayCount = stackedSeriesDayCount(periodStart, periodEnd);
        for (int run = 0; run < 10000; ++run) {
            const QList<SessionTaskStruct> sessions = randomSessions(random, run);
            const Pieces pieces = toBreakdownDayWrapper(sessions, periodStart, periodEnd, true);

            // The cut may be 0 or the full size, so either chunk can be empty. The + 1 also keeps
            // the bound above zero for an empty log.
            const qsizetype cut = random.bounded(sessions.size() + 1);
            // The tail is summed before the head and the two lists are only joined. A key found in
            // both chunks therefore appears twice, and the functions below have to merge such sums
            // themselves.
            QList<DayPieceSum> sums = sumDayPieces(
                toBreakdownDayWrapper(sessions.mid(cut), periodStart, periodEnd, true), periodStart.date());
            sums += sumDayPieces(toBreakdownDayWrapper(sessions.first(cut), periodStart, periodEnd, true),
                                 periodStart.date());
            std::shuffle(sums.begin(), sums.end(), random);

            const auto byProject = generateByProject(pieces, service);
            QVERIFY2(sameRows(byProject, generateByProject(sums, service)), qPrintable(QString::number(run)));
            QVERIFY2(sameRows(generateByIntention(pieces, service), generateByIntention(sums, service)),
                     qPrintable(QString::number(run)));
            // The series are compared with plain ==, without any tolerance here.
            QVERIFY2(generateStackedSeries(pieces, periodStart, periodEnd, service) ==
                         generateStackedSeries(sums, dayCount, service),
                     qPrintable(QString::number(run)));

            // The two totals add their doubles in different orders and may differ in the last
            // bits, hence the small tolerance.
            double total = 0;
            for (const ProjectSummary& row : byProject)
                total += row.totalSecond;
            QVERIFY2(qAbs(total - cumulativetotalBreakdownDurationMinusPauseSecond(pieces)) < 1e-6,
                     qPrintable(QString::number(run)));
        }
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestDayPieceSums)
#include "test_daysums.moc"
