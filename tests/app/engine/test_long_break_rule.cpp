/*
 * Checks checkIfUserNeedLongBreak against hand-built histories, with a fixed time passed in as
 * now. A data row gives its records in seconds before that time; records() turns them into dated
 * tasks, and cases() compares the verdict with the row's expected value. The rows describe a walk
 * from the newest record backwards: focus adds up until a long enough rest or gap ends the walk,
 * and the sum must reach the focus threshold. A separate test covers parts of a second, which the
 * whole-second rows cannot express.
 */
#include "app/engine/LongBreakRule.h"

#include <QTest>

using namespace kairu;

namespace {

const QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0), Qt::UTC);

// One record, newest first in the lists below: it ends `endsAgo` seconds before now and lasts `length`.
struct Rec
{
    SessionTaskType type;
    qint64 endsAgo;
    qint64 length;
};

// Keeps the order given, so a row must list its newest record first. Records touch only if each
// endsAgo equals endsAgo plus length of the record listed before it; any difference is a gap.
QList<SessionTaskStruct> records(const QList<Rec>& recs)
{
    QList<SessionTaskStruct> out;
    for (const Rec& r : recs) {
        SessionTaskStruct s;
        s.type = r.type;
        s.endDate = now.addSecs(-r.endsAgo);
        s.startDate = s.endDate.addSecs(-r.length);
        out.append(s);
    }
    return out;
}

} // namespace

// Has to stand outside any namespace; it lets addColumn and QFETCH carry the list as a Qt meta
// type.
Q_DECLARE_METATYPE(QList<Rec>)

class TestLongBreakRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with cases() by the _data suffix and runs cases() once per row.
    void cases_data();
    void cases();
    void fractionsOfASecondAreDropped();
};

void TestLongBreakRule::cases_data()
{
    using T = SessionTaskType;
    QTest::addColumn<QList<Rec>>("recs");
    QTest::addColumn<qint64>("focusBeforeLong");
    QTest::addColumn<qint64>("longBreak");
    QTest::addColumn<bool>("expected");

    // 50 min focus ending 2 min ago, a 5 min rest before it, a 45 min focus before that; 90 / 20 minutes.
    const QList<Rec> worked{{T::fullFocus, 120, 3000}, {T::rest, 3120, 300}, {T::fullFocus, 3420, 2700}};
    // 3000 + 2700 = 5700 s of focus, above 5400; the 300 s rest does not end the walk.
    QTest::newRow("worked example") << worked << qint64(5400) << qint64(1200) << true;
    QList<Rec> longerRest = worked;
    // 900 s meets the rest threshold, so only the newest 3000 s count. The older focus moves to
    // 3120 + 900 = 4020 to leave no gap.
    longerRest[1] = {T::rest, 3120, 900};
    longerRest[2] = {T::fullFocus, 4020, 2700};
    QTest::newRow("a 15 min rest in between") << longerRest << qint64(5400) << qint64(1200) << false;
    QList<Rec> awayLong = worked;
    // Shifting every record by 1080 s keeps the spacing between them and puts the last end exactly
    // 1200 s ago: the gap up to now counts as well.
    for (Rec& r : awayLong)
        r.endsAgo += 1200 - 120;
    QTest::newRow("last focus ended 20 min ago") << awayLong << qint64(5400) << qint64(1200) << false;

    QTest::newRow("empty list") << QList<Rec>{} << qint64(5400) << qint64(1200) << false;
    QTest::newRow("one focus of exactly the threshold")
        << QList<Rec>{{T::fullFocus, 0, 5400}} << qint64(5400) << qint64(1200) << true;
    QTest::newRow("one second short")
        << QList<Rec>{{T::fullFocus, 0, 5399}} << qint64(5400) << qint64(1200) << false;

    // Rest threshold: the greater of 900 and the long break less 600.
    QTest::newRow("threshold 1200: 1199 s rest is short")
        << QList<Rec>{{T::rest, 0, 1199}, {T::fullFocus, 1199, 5400}} << qint64(5400) << qint64(1800) << true;
    QTest::newRow("threshold 1200: 1200 s rest is long")
        << QList<Rec>{{T::rest, 0, 1200}, {T::fullFocus, 1200, 5400}} << qint64(5400) << qint64(1800)
        << false;
    // 600 - 600 gives 0, so the floor of 900 decides.
    QTest::newRow("threshold 900 for a 600 s long break")
        << QList<Rec>{{T::rest, 0, 900}, {T::fullFocus, 900, 5400}} << qint64(5400) << qint64(600) << false;
    QTest::newRow("threshold 900 for a 1500 s long break")
        << QList<Rec>{{T::rest, 0, 899}, {T::fullFocus, 899, 5400}} << qint64(5400) << qint64(1500) << true;

    // A gap of exactly the long break ends the walk, though older focus would reach the threshold.
    QTest::newRow("gap equal to the long break")
        << QList<Rec>{{T::fullFocus, 0, 3000}, {T::fullFocus, 3000 + 1200, 3000}} << qint64(5400)
        << qint64(1200) << false;
    QTest::newRow("gap a second shorter")
        << QList<Rec>{{T::fullFocus, 0, 3000}, {T::fullFocus, 3000 + 1199, 3000}} << qint64(5400)
        << qint64(1200) << true;
    // 3000 + 1400 + 1000 is exactly 5400, so dropping any one of the records would turn the
    // verdict.
    QTest::newRow("pause records count as focus")
        << QList<Rec>{{T::pause, 0, 3000}, {T::partialFocus, 3000, 1400}, {T::endEarly, 4400, 1000}}
        << qint64(5400) << qint64(1200) << true;
    // Ten records of 500 s make 5000: their sum decides, not their number.
    QTest::newRow("many short focus records below the threshold")
        << QList<Rec>{{T::fullFocus, 0, 500},    {T::fullFocus, 500, 500},  {T::fullFocus, 1000, 500},
                      {T::fullFocus, 1500, 500}, {T::fullFocus, 2000, 500}, {T::fullFocus, 2500, 500},
                      {T::fullFocus, 3000, 500}, {T::fullFocus, 3500, 500}, {T::fullFocus, 4000, 500},
                      {T::fullFocus, 4500, 500}}
        << qint64(5400) << qint64(1200) << false;
}

void TestLongBreakRule::cases()
{
    QFETCH(QList<Rec>, recs);
    QFETCH(qint64, focusBeforeLong);
    QFETCH(qint64, longBreak);
    QFETCH(bool, expected);
    QCOMPARE(checkIfUserNeedLongBreak(records(recs), focusBeforeLong, longBreak, now), expected);
}

void TestLongBreakRule::fractionsOfASecondAreDropped()
{
    SessionTaskStruct focus;
    focus.type = SessionTaskType::fullFocus;
    focus.endDate = now;
    focus.startDate = now.addMSecs(-5'400'999); // 5400.999 s counts as 5400
    QVERIFY(checkIfUserNeedLongBreak({focus}, 5400, 1200, now));
    QVERIFY(!checkIfUserNeedLongBreak({focus}, 5401, 1200, now));
    // A gap of 1199.9 s is below a long break of 1200 s.
    focus.endDate = now.addMSecs(-1'199'900);
    // Rounding the gap to 1200 would end the walk before this focus was counted.
    focus.startDate = focus.endDate.addSecs(-5400);
    QVERIFY(checkIfUserNeedLongBreak({focus}, 5400, 1200, now));
}

QTEST_GUILESS_MAIN(TestLongBreakRule)
#include "test_long_break_rule.moc"
