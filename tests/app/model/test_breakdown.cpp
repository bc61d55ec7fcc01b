/*
 * Checks how items with a start and an end are cut into one piece per local day, and how pauses
 * are taken off the pieces of a focus session. Tests build items, pass them to
 * toBreakdownDayWrapper with a window and a whole-days flag, and compare the bounds or lengths of
 * what comes back. The window from farPast to farFuture shows the cut alone; narrower windows show
 * which pieces are kept. A slot ending in _data fills the table for the slot named without that
 * ending, which Qt Test runs once per row.
 */
#include "RecordsTestEnvironment.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

using namespace kairu;
using kairu::testing::local;

namespace {

// The least an item needs to be split here: two dates under these names, and equality.
struct Item
{
    QDateTime startDate;
    QDateTime endDate;
    // QCOMPARE on piece.data needs this to check that a piece still carries the uncut item.
    friend bool operator==(const Item&, const Item&) = default;
};

using Bounds = QList<QPair<QDateTime, QDateTime>>;

// Keeps the order and number of the pieces, so comparing the result with a Bounds also catches a
// missing, extra or reordered piece.
Bounds bounds(const QList<BreakdownDayWrapper<Item>>& pieces)
{
    Bounds out;
    for (const auto& p : pieces)
        out.append({p.startDate, p.endDate});
    return out;
}

// Pauses go in as they are given, unsorted and unchecked, so that inverted, overlapping or
// outlying ones reach the code under test.
SessionTaskStruct makeSession(QDateTime start, QDateTime end, QList<QPair<QDateTime, QDateTime>> pauses = {},
                              SessionTaskType type = SessionTaskType::fullFocus)
{
    // The values are positional: reordering the fields of SessionTaskStruct would shift them here,
    // and the neighbouring strings would still compile.
    SessionTaskStruct task{"S", "", "", start, end, type, "", {}};
    for (const auto& [s, e] : pauses)
        task.meta.append(SessionMeta{SessionMetaType::PAUSE, s, e});
    return task;
}

// Every piece of the item, whatever its days.
const QDateTime farPast = local(2000, 1, 1);
// The rows all lie in 2024, so between these two bounds the window drops no piece.
const QDateTime farFuture = local(2100, 1, 1);

} // namespace

class TestBreakdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pieces end at the next midnight, so they add up to the item; an item ending at a midnight has nothing
    // of the day that midnight starts. Dates are read in the row's zone.
    void daySplit_data()
    {
        // QFETCH finds columns by name and type at run time, so a change here has to be made in
        // daySplit too.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<Bounds>("expected");
        const QByteArray berlin = "Europe/Berlin";
        // One hour is cut at 2 May 00:00 into two half-hours. The end of the first piece is the
        // start of the second, with no second left between them.
        QTest::newRow("across midnight") << berlin << local(2024, 5, 1, 23, 30) << local(2024, 5, 2, 0, 30)
                                         << Bounds{{local(2024, 5, 1, 23, 30), local(2024, 5, 2)},
                                                   {local(2024, 5, 2), local(2024, 5, 2, 0, 30)}};
        QTest::newRow("three days") << berlin << local(2024, 5, 1, 22) << local(2024, 5, 3, 2)
                                    << Bounds{{local(2024, 5, 1, 22), local(2024, 5, 2)},
                                              {local(2024, 5, 2), local(2024, 5, 3)},
                                              {local(2024, 5, 3), local(2024, 5, 3, 2)}};
        // There is exactly one piece: no empty one from 2 May 00:00 to 2 May 00:00 follows it.
        QTest::newRow("ends at midnight") << berlin << local(2024, 5, 1, 23) << local(2024, 5, 2)
                                          << Bounds{{local(2024, 5, 1, 23), local(2024, 5, 2)}};
        QTest::newRow("a whole day, midnight to midnight") << berlin << local(2024, 5, 1) << local(2024, 5, 2)
                                                           << Bounds{{local(2024, 5, 1), local(2024, 5, 2)}};
        // An empty item still gives one empty piece, even on a midnight, where the rule for ends
        // at a midnight could have removed it.
        QTest::newRow("no length, at midnight") << berlin << local(2024, 5, 2) << local(2024, 5, 2)
                                                << Bounds{{local(2024, 5, 2), local(2024, 5, 2)}};
        QTest::newRow("one day") << berlin << local(2024, 5, 1, 9) << local(2024, 5, 1, 10)
                                 << Bounds{{local(2024, 5, 1, 9), local(2024, 5, 1, 10)}};
        QTest::newRow("zero length") << berlin << local(2024, 5, 1, 9) << local(2024, 5, 1, 9)
                                     << Bounds{{local(2024, 5, 1, 9), local(2024, 5, 1, 9)}};
        // An end before its start gives no piece at all, unlike an item of no length. The sum
        // check in daySplit is skipped for it, as 0 would not equal the item's -3600 seconds.
        QTest::newRow("inverted") << berlin << local(2024, 5, 1, 10) << local(2024, 5, 1, 9) << Bounds{};
        // 31 March 2024 has 23 hours in Berlin.
        QTest::newRow("spring forward") << berlin << local(2024, 3, 30, 22) << local(2024, 4, 1, 1)
                                        << Bounds{{local(2024, 3, 30, 22), local(2024, 3, 31)},
                                                  {local(2024, 3, 31), local(2024, 4, 1)},
                                                  {local(2024, 4, 1), local(2024, 4, 1, 1)}};
        // UTC instants are cut at local midnight.
        QTest::newRow("utc input") << berlin << testing::utc(2024, 5, 1, 21, 30)
                                   << testing::utc(2024, 5, 1, 22, 30)
                                   << Bounds{{local(2024, 5, 1, 23, 30), local(2024, 5, 2)},
                                             {local(2024, 5, 2), local(2024, 5, 2, 0, 30)}};
        // On 8 September 2024 Santiago's clocks go from 00:00 to 01:00: that day starts at 01:00, an hour
        // after 23:00 the evening before.
        const QByteArray santiago = "America/Santiago";
        // Written as a UTC instant because local() reads Berlin time while the rows are made;
        // Santiago's zone is set only in daySplit. Before the change Santiago is four hours behind
        // UTC and after it three, so 04:00 UTC is the moment 00:00 becomes 01:00.
        const QDateTime sep8 = testing::utc(2024, 9, 8, 4); // 01:00 local, the day's start
        // The item runs from 23:30 to 01:30 on the clock but lasts one hour. The cut has to fall
        // on the first instant of the day, since 00:00 does not exist on that date.
        QTest::newRow("Santiago, into a day starting at 01:00")
            << santiago << sep8.addSecs(-1800) << sep8.addSecs(1800)
            << Bounds{{sep8.addSecs(-1800), sep8}, {sep8, sep8.addSecs(1800)}};
        // The first instant of the day acts as its midnight even though it reads 01:00, so no
        // empty second piece appears.
        QTest::newRow("Santiago, ending as that day starts")
            << santiago << sep8.addSecs(-1800) << sep8 << Bounds{{sep8.addSecs(-1800), sep8}};
    }
    void daySplit()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(Bounds, expected);
        // Has to be set before the split, which reads the zone. It is a named object because a
        // temporary would be gone at the end of this statement.
        const testing::TimeZoneScope where(zone);
        // As instants: a row's local dates were made in Berlin.
        const auto instants = [](const Bounds& in) {
            Bounds out;
            for (const auto& [s, e] : in)
                out.append({s.toUTC(), e.toUTC()});
            return out;
        };
        // Converted to UTC so that the item means the same instants in whichever zone the row asks
        // for.
        const Item item{start.toUTC(), end.toUTC()};
        const auto pieces = toBreakdownDayWrapper(QList<Item>{item}, farPast, farFuture, false);
        QCOMPARE(instants(bounds(pieces)), instants(expected));
        double total = 0;
        for (const auto& piece : pieces) {
            // A piece has its own bounds, but its data is the item as it was, with the original
            // start and end.
            QCOMPARE(piece.data, item);
            // The sum is of elapsed seconds. For the spring-forward row it is 2 + 23 + 1 = 26
            // hours, not the 27 that the clock faces suggest.
            total += piece.totalSecond();
        }
        // Nothing lost or gained at a midnight.
        if (!pieces.isEmpty())
            QCOMPARE(total, double(item.startDate.secsTo(item.endDate)));
    }

    void pieceLengths()
    {
        const auto pieces = toBreakdownDayWrapper(
            QList<Item>{{local(2024, 5, 1, 23, 30), local(2024, 5, 2, 0, 30)}}, farPast, farFuture, false);
        QCOMPARE(pieces[0].totalSecond(), 1800.0);
        QCOMPARE(pieces[1].totalSecond(), 1800.0);
        const auto dst = toBreakdownDayWrapper(QList<Item>{{local(2024, 3, 30, 22), local(2024, 4, 1, 1)}},
                                               farPast, farFuture, false);
        // The middle piece is the whole of 31 March: 82800 seconds, where a fixed day of 86400
        // would be an hour too long.
        QCOMPARE(dst[1].totalSecond(), 23.0 * 3600);
        QVERIFY(toBreakdownDayWrapper(QList<Item>{}, farPast, farFuture, true).isEmpty());
    }

    // With whole days, both bounds are moved back to the midnight that starts their day, so the
    // end's day is left out. Without them the bounds count to the minute: in the last check the
    // item from 9:00 to 10:00 crosses 9:30 and is lost entirely.
    void wholeDayWindow()
    {
        const QList<Item> items{
            {local(2024, 5, 1, 23), local(2024, 5, 2, 1)}, // starts before the first day
            {local(2024, 5, 2, 9), local(2024, 5, 2, 10)},
            {local(2024, 5, 3, 23), local(2024, 5, 4, 1)}, // second piece on the end's day
            {local(2024, 5, 1, 23), local(2024, 5, 2)},    // ends as the first day starts: none of it
            {local(2024, 5, 2), local(2024, 5, 2)},        // no length, on the first day
            {local(2024, 5, 3, 22), local(2024, 5, 4)},    // ends as the window ends
            {local(2024, 5, 4), local(2024, 5, 4)}};       // no length, on the end's day
        // 2 May 15:00 to 4 May 08:00 becomes 2 May 00:00 to 4 May 00:00. The item at 9:00 on 2 May
        // is therefore kept, although it ends before the lower bound as passed.
        const auto pieces = toBreakdownDayWrapper(items, local(2024, 5, 2, 15), local(2024, 5, 4, 8), true);
        // The seven items are cut into nine pieces, of which five are kept. They come in the order
        // of the items, not of time: the empty piece of 2 May stands after one of 3 May.
        QCOMPARE(bounds(pieces), (Bounds{{local(2024, 5, 2), local(2024, 5, 2, 1)},
                                         {local(2024, 5, 2, 9), local(2024, 5, 2, 10)},
                                         {local(2024, 5, 3, 23), local(2024, 5, 4)},
                                         {local(2024, 5, 2), local(2024, 5, 2)},
                                         {local(2024, 5, 3, 22), local(2024, 5, 4)}}));
        // Without whole days, a piece that crosses a bound is dropped, never clipped.
        QCOMPARE(toBreakdownDayWrapper(items, local(2024, 5, 2, 9, 30), local(2024, 5, 2, 12), false).size(),
                 0);
    }

    // A window of whole days cuts the items lying inside it from its own midnights: the pieces must be the
    // values the general split gives, down to whether each is a local or a UTC time, which later reads of
    // the local time rely on.
    void insideWholeDays_data()
    {
        QTest::addColumn<QDateTime>("lower");
        QTest::addColumn<QDateTime>("upper");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Pieces expected for one item. The expected pieces come from the program's own helpers,
        // so this hand-written number is what catches both sides being wrong in the same way.
        QTest::addColumn<int>("count");
        // Noon, so that the tests also depend on the bounds being moved to midnight: may2 to may3
        // covers just the day of 2 May.
        const QDateTime may2 = local(2024, 5, 2, 12);
        const QDateTime may3 = local(2024, 5, 3, 12);
        const QDateTime may5 = local(2024, 5, 5, 12);
        QTest::newRow("inside one day") << may2 << may3 << local(2024, 5, 2, 9) << local(2024, 5, 2, 10) << 1;
        QTest::newRow("from the first midnight")
            << may2 << may3 << local(2024, 5, 2) << local(2024, 5, 2, 1) << 1;
        QTest::newRow("up to the last second")
            << may2 << may3 << local(2024, 5, 2, 23) << local(2024, 5, 2, 23, 59, 59) << 1;
        QTest::newRow("ends at the next midnight")
            << may2 << may3 << local(2024, 5, 2, 23) << local(2024, 5, 3) << 1;
        QTest::newRow("utc inside") << may2 << may3 << testing::utc(2024, 5, 2, 7)
                                    << testing::utc(2024, 5, 2, 8) << 1;
        QTest::newRow("three days inside")
            << may2 << may5 << local(2024, 5, 2, 22) << local(2024, 5, 4, 2) << 3;
        QTest::newRow("ends at a midnight inside")
            << may2 << may5 << local(2024, 5, 2, 23) << local(2024, 5, 3) << 1;
        QTest::newRow("a whole day inside") << may2 << may5 << local(2024, 5, 3) << local(2024, 5, 4) << 1;
        // 21:30 and 22:30 UTC are 23:30 and 00:30 in Berlin, so the item crosses a local midnight
        // though its UTC date stays the same.
        QTest::newRow("utc across midnight")
            << may2 << may5 << testing::utc(2024, 5, 2, 21, 30) << testing::utc(2024, 5, 2, 22, 30) << 2;
        // The hour before 2 May 00:00 lies outside the window, which leaves one of the two pieces.
        QTest::newRow("starts before the window")
            << may2 << may5 << local(2024, 5, 1, 23) << local(2024, 5, 2, 1) << 1;
        QTest::newRow("inverted") << may2 << may5 << local(2024, 5, 3, 10) << local(2024, 5, 3, 9) << 0;
        QTest::newRow("across spring forward")
            << local(2024, 3, 30) << local(2024, 4, 2) << local(2024, 3, 30, 22) << local(2024, 4, 1, 1) << 3;
        // The middle day, 27 October, has 25 hours. A cut at fixed steps of 24 hours would land at
        // 23:00 that evening.
        QTest::newRow("across fall back") << local(2024, 10, 26) << local(2024, 10, 29)
                                          << local(2024, 10, 26, 23) << local(2024, 10, 28, 1) << 3;
    }
    void insideWholeDays()
    {
        QFETCH(QDateTime, lower);
        QFETCH(QDateTime, upper);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, count);
        // Many items, so that the window's midnights are worked out.
        const QList<Item> items(8, Item{start, end});
        const auto pieces = toBreakdownDayWrapper(items, lower, upper, true);
        // The general route, rebuilt by hand: move the bounds, split one item, then keep the
        // pieces inside. Its result is the reference for what the call above returned.
        const auto [localLower, localUpper] = breakdown::detail::window(lower, upper, true);
        QList<std::pair<QDateTime, QDateTime>> expected;
        for (const auto& [s, e] : breakdown::detail::splitIntoDays(start, end))
            if (breakdown::detail::insideWindow(s, e, localLower, localUpper))
                expected.append({s, e});
        QCOMPARE(expected.size(), count);
        // Also guards the loop below: with a count of 0 there are no pieces, so the remainder by
        // count is not evaluated.
        QCOMPARE(pieces.size(), items.size() * count);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // The eight items are equal, so their pieces repeat in runs of count. With a count of
            // 3, piece 4 is the second piece of the second item and is compared with expected[1].
            const auto& [s, e] = expected[i % count];
            // QDateTime compares instants, so a UTC value and a local one can pass as equal here.
            // The written forms below tell them apart.
            QCOMPARE(pieces[i].startDate, s);
            QCOMPARE(pieces[i].endDate, e);
            // Written out, a UTC time ends in "Z" and a local one in nothing.
            QCOMPARE(pieces[i].startDate.toString(Qt::ISODateWithMs), s.toString(Qt::ISODateWithMs));
            QCOMPARE(pieces[i].endDate.toString(Qt::ISODateWithMs), e.toString(Qt::ISODateWithMs));
            QCOMPARE(pieces[i].startDate.toLocalTime().date(), s.toLocalTime().date());
        }
    }

    void focusMinusPause_data()
    {
        QTest::addColumn<SessionTaskStruct>("task");
        // Focus seconds left in each day's piece, in order, once the pauses are taken off.
        QTest::addColumn<QList<double>>("perPiece");
        const auto at = [](int h, int m) { return local(2024, 5, 1, h, m); };
        QTest::newRow("pause inside")
            << makeSession(at(10, 0), at(11, 0), {{at(10, 20), at(10, 30)}}) << QList<double>{3000};
        // Counted by overlap: a pause that ends with the session is still a pause.
        QTest::newRow("pause ends with the session")
            << makeSession(at(10, 0), at(11, 0), {{at(10, 50), at(11, 0)}}) << QList<double>{3000};
        // The pause takes 540 seconds and leaves the last minute of the session as focus: 3600 -
        // 540 = 3060.
        QTest::newRow("pause a second before the end")
            << makeSession(at(10, 0), at(11, 0), {{at(10, 50), at(10, 59)}}) << QList<double>{3060};
        // Each day bears only its own ten minutes of the pause: 3600 - 600 on both sides of
        // midnight.
        QTest::newRow("pause across midnight")
            << makeSession(at(23, 0), local(2024, 5, 2, 1, 0), {{at(23, 50), local(2024, 5, 2, 0, 10)}})
            << QList<double>{3000, 3000};
        // The pauses are neither merged nor capped: two of 2400 seconds against a session of 3600
        // give -1200. Totals built from this can be negative too.
        QTest::newRow("overlapping pauses each count")
            << makeSession(at(10, 0), at(11, 0), {{at(10, 0), at(10, 40)}, {at(10, 20), at(11, 0)}})
            << QList<double>{-1200};
        // Neither pause changes the result. An inverted one in particular must not add its ten
        // minutes to the focus time.
        QTest::newRow("pause outside or inverted")
            << makeSession(at(10, 0), at(11, 0), {{at(11, 30), at(11, 40)}, {at(10, 30), at(10, 20)}})
            << QList<double>{3600};
        // Only 10:00 to 10:10 overlaps the session, so 600 of the pause's 1200 seconds are taken
        // off.
        QTest::newRow("pause partly before")
            << makeSession(at(10, 0), at(11, 0), {{at(9, 50), at(10, 10)}}) << QList<double>{3000};
    }
    void focusMinusPause()
    {
        QFETCH(SessionTaskStruct, task);
        QFETCH(QList<double>, perPiece);
        const auto pieces = toBreakdownDayWrapper(QList<SessionTaskStruct>{task}, farPast, farFuture, false);
        QCOMPARE(pieces.size(), perPiece.size());
        double total = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QCOMPARE(totalBreakdownDurationMinusPauseSecond(pieces[i]), perPiece[i]);
            total += perPiece[i];
        }
        // The values are whole seconds, which a double holds exactly, so the order of adding does
        // not matter.
        QCOMPARE(cumulativetotalBreakdownDurationMinusPauseSecond(pieces), total);
    }

    void focusTotalOfADay()
    {
        // The stores' daily focus total: focus records only, whole days, pauses subtracted.
        const QList<SessionTaskStruct> tasks{
            makeSession(local(2024, 5, 1, 23), local(2024, 5, 2, 0, 30),
                        {{local(2024, 5, 2, 0, 10), local(2024, 5, 2, 0, 20)}}),
            makeSession(local(2024, 5, 2, 9), local(2024, 5, 2, 9, 25)),
            makeSession(local(2024, 5, 2, 10), local(2024, 5, 2, 10, 5), {}, SessionTaskType::rest)};
        // The window is the day of 2 May. The first session keeps its half-hour after midnight
        // less a pause of ten minutes, the second its 25 minutes, and the rest session is filtered
        // out before the split: 20 + 25 = 45 minutes.
        const auto pieces = toBreakdownDayWrapper(toFocusSessionOnly(tasks), local(2024, 5, 2, 12),
                                                  local(2024, 5, 3, 12), true);
        QCOMPARE(cumulativetotalBreakdownDurationMinusPauseSecond(pieces), 20.0 * 60 + 25 * 60);
        QCOMPARE(
            cumulativetotalBreakdownDurationMinusPauseSecond(QList<BreakdownDayWrapper<SessionTaskStruct>>{}),
            0.0);
    }
};

// Q_OBJECT is used in a class declared in a .cpp file, so the moc output is included after it;
// without that include the class would not link.
KAIRU_BERLIN_TEST_MAIN(TestBreakdown)
#include "test_breakdown.moc"
