/*
 * Checks the totals for a period taken from day pieces: focus and break seconds, sessions per
 * focus kind, and the leading part of day for focused and for distracted sessions. The tests build
 * sessions, cut them into pieces and pass those to getTotalFocusBreakAndMostActiveDay; one also
 * goes through the summed pieces, which must give the same payload. The last test checks the mood
 * and focus texts made from such counts and seconds.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"

#include <QTest>

using namespace kairu;
using namespace kairu::testing;

namespace {

QDateTime march(int day, int hour, int minute = 0)
{
    return local(2024, 3, day, hour, minute);
}

// "HH:MM T" per session on 10 March, T one of f (fullFocus), p (partialFocus), e (endEarly), r (rest).
QList<SessionTaskStruct> sessionsFrom(const QStringList& lines)
{
    QList<SessionTaskStruct> sessions;
    for (const QString& line : lines) {
        const QTime time = QTime::fromString(line.left(5), QStringLiteral("HH:mm"));
        // The kind stands right after the five characters of the time and a space, as in "09:30
        // f", so a line needs at least seven characters.
        const QChar kind = line.at(6);
        // Any letter other than f, p and e is read as rest, so a mistyped one gives no error.
        const SessionTaskType type = kind == u'f'   ? SessionTaskType::fullFocus
                                     : kind == u'p' ? SessionTaskType::partialFocus
                                     : kind == u'e' ? SessionTaskType::endEarly
                                                    : SessionTaskType::rest;
        // The position in the list serves as a unique id. One minute is short enough that a
        // session such as "03:59 f" stays in the part of day it starts in.
        sessions.append(sessionAt(QString::number(sessions.size()), march(10, time.hour(), time.minute()), 1,
                                  "work", "Write", type));
    }
    return sessions;
}

// Uses all of March as the period, so sessions on 10 March are not cut at its bounds.
TotalFocusBreakAndMostActiveDayPayload totals(const QList<SessionTaskStruct>& sessions)
{
    return getTotalFocusBreakAndMostActiveDay(allPieces(sessions), march(1, 0), local(2024, 4, 1));
}

} // namespace

class TestPeriodTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void empty()
    {
        const auto payload = totals({});
        QVERIFY(payload == TotalFocusBreakAndMostActiveDayPayload{});
        // Equality with a default payload would hold whatever the defaults are, so the values that
        // matter are spelled out too.
        QCOMPARE(payload.totalFocusSecond, 0.0);
        QVERIFY(payload.mostFocusedDayOfTime == DayOfTime::unknown);
        QVERIFY(payload.mostDistractedDayOfTime == DayOfTime::unknown);
    }

    void partOfDay_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<DayOfTime>("focused");
        QTest::addColumn<DayOfTime>("distracted");
        QTest::newRow("two mornings beat a noon")
            << QStringList{"09:00 f", "09:30 f", "14:00 f"} << DayOfTime::morning << DayOfTime::unknown;
        // This row and the next two each give two parts of day one session apiece, so only the tie
        // rule decides. The lists vary in order, which shows that the earlier session does not
        // simply win.
        QTest::newRow("tie: noon over morning")
            << QStringList{"09:00 f", "14:00 f"} << DayOfTime::noon << DayOfTime::unknown;
        QTest::newRow("tie: midnight over night")
            << QStringList{"02:00 e", "20:00 e"} << DayOfTime::unknown << DayOfTime::midnight;
        QTest::newRow("tie: morning over night")
            << QStringList{"20:00 f", "05:00 f"} << DayOfTime::morning << DayOfTime::unknown;
        // Together with the rows for 4, 12 and 18 this pins the limits: a part of day includes its
        // first minute and ends just before the next one begins.
        QTest::newRow("3:59 is midnight")
            << QStringList{"03:59 f"} << DayOfTime::midnight << DayOfTime::unknown;
        QTest::newRow("4 is morning") << QStringList{"04:00 e"} << DayOfTime::unknown << DayOfTime::morning;
        QTest::newRow("12 is noon") << QStringList{"12:00 f"} << DayOfTime::noon << DayOfTime::unknown;
        QTest::newRow("18 is night") << QStringList{"18:00 f", "18:00 e"} << DayOfTime::night
                                     << DayOfTime::night;
        // The two sessions at 09:00 would make morning lead if they counted; only the endEarly one
        // at 20:00 does.
        QTest::newRow("partial and rest enter no tally")
            << QStringList{"09:00 p", "09:00 r", "14:00 r", "20:00 e"} << DayOfTime::unknown
            << DayOfTime::night;
        // Focused has one morning; distracted has two at noon and one in the morning. In a single
        // tally both parts would stand at two, and the tie would go to noon for both answers.
        QTest::newRow("tallies apart") << QStringList{"09:00 f", "14:00 e", "15:00 e", "09:00 e"}
                                       << DayOfTime::morning << DayOfTime::noon;
    }
    void partOfDay()
    {
        QFETCH(QStringList, sessions);
        const auto payload = totals(sessionsFrom(sessions));
        QFETCH(DayOfTime, focused);
        QFETCH(DayOfTime, distracted);
        // Compared as text so that a failure shows the names of the parts of day.
        QCOMPARE(toString(payload.mostFocusedDayOfTime), toString(focused));
        QCOMPARE(toString(payload.mostDistractedDayOfTime), toString(distracted));
    }

    // Breaks and focus kinds count their time less the pauses inside, as the category rows do; a session
    // crossing midnight counts once, in its own start's part of day.
    void figures()
    {
        const QList<SessionTaskStruct> sessions{
            sessionAt("rest", march(10, 8), 10, "work", "Walk", SessionTaskType::rest, {{2, 3}}),
            sessionAt("full", march(10, 9), 60, "work", "Write", SessionTaskType::fullFocus, {{10, 15}}),
            sessionAt("part", march(10, 11), 20, "read", "Read", SessionTaskType::partialFocus),
            sessionAt("late", march(10, 23), 120, "work", "Write", SessionTaskType::fullFocus),
            sessionAt("late2", march(11, 22, 30), 60, "work", "Write", SessionTaskType::endEarly),
            sessionAt("pause", march(12, 9), 30, "work", "Write", SessionTaskType::pause)};
        const Pieces pieces = allPieces(sessions);
        // Six sessions give seven pieces, because "late" runs from 23:00 to 01:00 and is cut at
        // midnight. "late2" ends at 23:30 and stays whole.
        QCOMPARE(pieces.size(), 7);
        const auto payload = getTotalFocusBreakAndMostActiveDay(pieces, march(1, 0), local(2024, 4, 1));
        // The rest lasts 10 minutes less a pause of 3, so 7 * 60 = 420 seconds. The session of
        // type pause adds nothing to the breaks.
        QCOMPARE(payload.totalBreakSecond, 420.0);
        // A day's piece ends at midnight itself, so the session crossing it keeps every second.
        QCOMPARE(payload.totalFocusSecond, double((45 + 20 + 120 + 60) * 60));
        // In the order fullFocus, partialFocus, endEarly: "full" and "late", then "part", then
        // "late2". Counting pieces instead of sessions would make the first number 3.
        QVERIFY((payload.totalFocusedNeutralAndDistracted == std::array<int, 3>{2, 1, 1}));
        // Two fullFocus sessions, at 09:00 and 23:00, the latter in two pieces: a tie, morning first.
        QVERIFY(payload.mostFocusedDayOfTime == DayOfTime::morning);
        // Decided by "late2" alone, the only endEarly session, which starts at 22:30.
        QVERIFY(payload.mostDistractedDayOfTime == DayOfTime::night);
        // The sums of the pieces give the same.
        QVERIFY(getTotalFocusBreakAndMostActiveDay(sumDayPieces(pieces, QDate(2024, 3, 1))) == payload);
    }

    // The pieces of a session cut at a period's start still count it once, under its own start.
    void cutAtThePeriodsStart()
    {
        const QList<SessionTaskStruct> sessions{
            sessionAt("a", march(9, 23), 120, "work", "Write", SessionTaskType::fullFocus),
            sessionAt("b", march(10, 14), 30, "work", "Write", SessionTaskType::endEarly)};
        const Pieces pieces = toBreakdownDayWrapper(sessions, march(10, 0), march(11, 0), false);
        // The hour of "a" before midnight lies outside the period, so one piece of it remains
        // beside the one of "b".
        QCOMPARE(pieces.size(), 2);
        const auto payload = getTotalFocusBreakAndMostActiveDay(pieces, march(10, 0), march(11, 0));
        QCOMPARE(payload.totalFocusSecond, double((60 + 30) * 60));
        QVERIFY((payload.totalFocusedNeutralAndDistracted == std::array<int, 3>{1, 0, 1}));
        // The remaining piece of "a" starts at 00:00 and would count as midnight by itself; the
        // session's own start at 23:00 makes it night.
        QVERIFY(payload.mostFocusedDayOfTime == DayOfTime::night);
        QVERIFY(payload.mostDistractedDayOfTime == DayOfTime::noon);
    }

    void moodStatistic_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("mood");
        QTest::addColumn<QString>("focus");
        QTest::newRow("zeros") << QList<int>{0, 0, 0} << 0.0
                               << QStringLiteral("0 \u2191 \u00b7 0 \u2192 \u00b7 0 \u2193")
                               << "0h 0min Focus";
        // 7500.9 seconds are 2 hours and 300.9 seconds, shown as 5 minutes with the rest dropped.
        QTest::newRow("counts") << QList<int>{3, 1, 12} << 7500.9
                                << QStringLiteral("3 \u2191 \u00b7 1 \u2192 \u00b7 12 \u2193")
                                << "2h 5min Focus";
        // Grouped digits would read 1,234 in the first locale below and 1.234 in the second.
        QTest::newRow("thousands ungrouped")
            << QList<int>{1234, 0, 0} << 36000.0
            << QStringLiteral("1234 \u2191 \u00b7 0 \u2192 \u00b7 0 \u2193") << "10h 0min Focus";
    }
    void moodStatistic()
    {
        QFETCH(QList<int>, counts);
        QFETCH(double, seconds);
        // Counts are plain integers in any locale.
        for (const QLocale& locale :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
            // generateMoodStatistic is given no locale, so the default one is what could affect
            // its text.
            QLocale::setDefault(locale);
            const auto [mood, focus] = generateMoodStatistic(counts[0], counts[1], counts[2], seconds);
            QTEST(mood, "mood");
            QTEST(focus, "focus");
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestPeriodTotals)
#include "test_periodtotals.moc"
