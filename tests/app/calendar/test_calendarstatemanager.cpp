/*
 * Drives a real CalendarStateManager through zoom steps, pinches, drags and handle gestures, and
 * checks the positions, states, dates and signals that come out. The tests that need a manager
 * build it with CalendarStateFixture::make() and feed it pointer positions in points. At zoom 1 an
 * hour is 60 points, so a position reads directly as a minute of the day: 630 is 10:30. Stored
 * zoom goes through the fixture's defaults, default durations through its other members, and
 * resize cursors are counted in its cursor stack. Order matters in several tests, since the first
 * change of a drag fixes its anchor or intent and later changes build on it.
 */
#include "CalendarCategories.h"
#include "CalendarStateFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;
using namespace kairu::test;
using Intent = CalendarStateManager::MacDragIntent;

namespace {

// The tables spell this day out as "05-01", with "04-30" and "05-02" for its neighbours, so moving
// it means editing those strings. It has no clock change in Berlin, which keeps minutes since
// midnight equal to points at zoom 1.
const QDate shownDay(2024, 5, 1);

// No time zone is given, so QDateTime takes these as local time of the process.
QDateTime local(int hour, int minute, int second = 0)
{
    return QDateTime(shownDay, QTime(hour, minute, second));
}

// Sets just the id and the two dates; the drag tests get the block's top and height from those
// dates, for example 10:00 to 11:00 gives 600 to 660 at zoom 1.
SessionTaskStruct sessionBlock(const QString& id, const QDateTime& start, const QDateTime& end)
{
    SessionTaskStruct task;
    task.id = id;
    task.startDate = start;
    task.endDate = end;
    return task;
}

// The state as the name a table gives it.
CalendarState stateNamed(const QString& name)
{
    if (name == u"idle")
        return CalendarState::idle();
    if (name == u"magnify")
        return CalendarState::magnifyDailyCalendar();
    // The block's own 09:00 to 10:00 must not show up in datesFromEdges, where the edges are set
    // by hand and the dates have to follow them.
    if (name == u"session")
        return CalendarState::editing(
            CalendarState::SessionTask{sessionBlock(u"S"_qs, local(9, 0), local(10, 0))});
    if (name == u"event")
        return CalendarState::editing(CalendarState::Calendar{EventCalendarDomain{}});
    if (name == u"new event")
        return CalendarState::editing(CalendarState::CreatingCalendar{u"Lunch"_qs});
    if (name == u"new session")
        return CalendarState::editing(CalendarState::CreatingSessionTask{});
    // Ends the whole run on a misspelt name in a table, instead of testing some other state. As
    // qFatal does not return, no value is needed after it.
    qFatal("unknown state");
}

// Leaves the year out, so a row that lands in another year on the same month and day would still
// match.
QString describe(const QDateTime& date)
{
    return date.toString(u"MM-dd HH:mm:ss"_qs);
}

} // namespace

// Qt Test runs each function once per row of the function of the same name ending in _data. The
// class has no members, so no test can hand state to the next one.
class TestCalendarStateManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The zoom read back at launch: a number within 0.5…3, anything else 1.
    void restoredMagnification_data()
    {
        // A QVariant column lets the rows differ in the stored type as well as in the value, which
        // is what decides between the stored number and the fallback of 1.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("magnification");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("none") << QVariant() << 1.0;
        // Out of range falls back to 1 and is not clamped: 0.3 gives 1, not 0.5. A live pinch
        // differs, as pinchClamps shows.
        QTest::newRow("0.3") << QVariant(0.3) << 1.0;
        QTest::newRow("3.5") << QVariant(3.5) << 1.0;
        QTest::newRow("0.5") << QVariant(0.5) << 0.5;
        QTest::newRow("3") << QVariant(3.0) << 3.0;
        QTest::newRow("1.75") << QVariant(1.75) << 1.75;
        QTest::newRow("an integer") << QVariant(qint64(2)) << 2.0;
        // QVariant would convert this text to 1.5 if simply asked for a double, so the expected 1
        // requires a look at the stored type first.
        QTest::newRow("text") << QVariant(u"1.5"_qs) << 1.0;
        QTest::newRow("a Bool") << QVariant(true) << 1.0;
        QTest::newRow("a list") << QVariant(QVariantList{1.5}) << 1.0;
        // Comparisons such as nan < 0.5 and nan > 3 are both false, so a check that only looks for
        // values outside the limits would let this one through.
        QTest::newRow("not a number") << QVariant(nan) << 1.0;
        QTest::newRow("infinity") << QVariant(infinity) << 1.0;
        QTest::newRow("minus infinity") << QVariant(-infinity) << 1.0;
    }

    void restoredMagnification()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, magnification);
        CalendarStateFixture f;
        // Has to come before make(), because the manager takes the stored zoom when it is built.
        f.defaults->set(CalendarStateManager::magnificationKey, stored);
        CalendarStateManager& m = f.make();
        QCOMPARE(m.calendarMagnification(), magnification);
        QCOMPARE(m.initialMagnification(), magnification);
        QCOMPARE(m.CALENDAR_HEIGHT(), std::round(magnification * 60));
        // The day's height is 24 rounded hours, not a rounded day. For 1.75 that is 105 points an
        // hour and 2520 in all.
        QCOMPARE(m.totalCalendarHeight(), std::round(magnification * 60) * 24);
        QVERIFY(m.state().isIdle());
    }

    // Points per hour at the zoom, to the nearest point, halves away from zero; and the heights built on it.
    void heights_data()
    {
        QTest::addColumn<double>("magnification");
        QTest::addColumn<double>("hour");
        QTest::newRow("1") << 1.0 << 60.0;
        QTest::newRow("1.25") << 1.25 << 75.0;
        QTest::newRow("0.5") << 0.5 << 30.0;
        QTest::newRow("3") << 3.0 << 180.0;
        QTest::newRow("1.2583: 75.498") << 1.2583 << 75.0;
        // Together with the row before, this brackets the rounding point: 1.2583 * 60 is 75.498
        // and goes down to 75, 1.2584 * 60 is 75.504 and goes up to 76.
        QTest::newRow("1.2584: 75.504") << 1.2584 << 76.0;
        QTest::newRow("0.625: 37.5, half up") << 0.625 << 38.0;
        // 0.875 is exact in binary, so 52.5 is a true half. Rounding halves to the even number
        // would give 52 here, while the row for 0.625 gives 38 under either rule.
        QTest::newRow("0.875: 52.5, half up") << 0.875 << 53.0;
    }

    void heights()
    {
        QFETCH(double, magnification);
        QFETCH(double, hour);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        // 45 minutes and 1500 seconds are different lengths, so mixing up the two height methods
        // shows. At 75 points an hour they give 56.25 and 31.25: the hour is rounded, the heights
        // made from it are not.
        f.appStateFixture.appState->setDefaultCalendarDurationMinute(45);
        f.duration.seconds = 1500;
        m.setCalendarMagnification(magnification);
        QCOMPARE(m.CALENDAR_HEIGHT(), hour);
        QCOMPARE(m.totalCalendarHeight(), hour * 24);
        QCOMPARE(m.calendarHeightBasedOnCalendarDuration(), hour * 45 / 60);
        QCOMPARE(m.calendarHeightBasedOnSessionDuration(), hour * 1500 / 3600);
    }

    // The menu's steps stay within the limits and store nothing.
    void zoomSteps_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("to");
        QTest::newRow("in from 1") << 1.0 << true << 1.25;
        // A step is 0.25, cut off at the limit: 2.9 + 0.25 is 3.15 and becomes 3, and 0.6 - 0.25
        // is 0.35 and becomes 0.5.
        QTest::newRow("in from 2.9") << 2.9 << true << 3.0;
        QTest::newRow("in at 3") << 3.0 << true << 3.0;
        QTest::newRow("out from 1") << 1.0 << false << 0.75;
        QTest::newRow("out from 0.6") << 0.6 << false << 0.5;
        QTest::newRow("out at 0.5") << 0.5 << false << 0.5;
    }

    void zoomSteps()
    {
        QFETCH(double, from);
        QFETCH(bool, in);
        QFETCH(double, to);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        m.setCalendarMagnification(from);
        // Created after the starting zoom is set, so it counts the step alone. One signal is
        // expected even at a limit, where the value does not change.
        QSignalSpy announced(&m, &CalendarStateManager::calendarMagnificationChanged);
        in ? m.magnify() : m.demagnify();
        QCOMPARE(m.calendarMagnification(), to);
        QCOMPARE(announced.size(), 1);
        // initialMagnification is the base for the next pinch. A menu step leaves it at 1, which
        // pinchStartsFromTheLastPinch relies on.
        QCOMPARE(m.initialMagnification(), 1.0);
        QVERIFY(m.state().isIdle());
        QVERIFY(!f.defaults->object(CalendarStateManager::magnificationKey).isValid());
    }

    // A pinch starts from where the last pinch ended, not from the menu's steps, and only its end is stored.
    void pinchStartsFromTheLastPinch()
    {
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        m.magnify();
        m.magnify();
        QCOMPARE(m.calendarMagnification(), 1.5);
        // Each call carries the factor of the whole gesture so far, not an increment. 1.05
        // followed by 1.1 therefore gives 1 + (1.1 - 1) = 1.1; adding both up would give 1.15, and
        // starting from the menu's 1.5 would give 1.6.
        m.onMagnifyChange(1.05);
        m.onMagnifyChange(1.1);
        QCOMPARE(m.calendarMagnification(), 1.1);
        QCOMPARE(m.state().kind(), CalendarState::Kind::magnifyDailyCalendar);
        QVERIFY(!f.defaults->object(CalendarStateManager::magnificationKey).isValid());
        m.onMagnifyComplete();
        QVERIFY(m.state().isIdle());
        // Ending the pinch makes its result the base for the next one; without this the second
        // pinch below would start from 1 again.
        QCOMPARE(m.initialMagnification(), 1.1);
        QCOMPARE(f.defaults->object(CalendarStateManager::magnificationKey).toDouble(), 1.1);

        m.onMagnifyChange(1.2);
        // The change is added to the base, not multiplied: 1.1 + (1.2 - 1) is 1.3, while 1.1 * 1.2
        // would be 1.32.
        QCOMPARE(m.calendarMagnification(), 1.1 + 0.2);
        m.onMagnifyComplete();
        QCOMPARE(f.make().calendarMagnification(), 1.1 + 0.2); // kept across launches
    }

    void pinchClamps_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("magnification");
        // A pinch that leaves the limits is held at the nearer one: 1 + (0.2 - 1) is 0.2 and
        // becomes 0.5.
        QTest::newRow("down to 0.2") << 0.2 << 0.5;
        QTest::newRow("up to 3.5") << 3.5 << 3.0;
        QTest::newRow("0.6") << 0.6 << 0.6;
        // The lower limit must win here. std::min and std::max return their first argument when
        // the comparison is false, so swapping arguments in a clamp can let NaN into the zoom.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.5;
    }

    void pinchClamps()
    {
        QFETCH(double, zoom);
        QFETCH(double, magnification);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        m.onMagnifyChange(zoom);
        QCOMPARE(m.calendarMagnification(), magnification);
    }

    // A pinch over an edit leaves the edit; its end goes idle, which ends the move. Drags meanwhile do
    // nothing.
    void pinchOverAnEdit()
    {
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        // At zoom 1 this block covers 600 to 660, so grabbing it at 630 is far enough from both
        // edges to count as a move.
        const SessionTaskStruct task = sessionBlock(u"S"_qs, local(10, 0), local(11, 0));
        m.sessionTaskEditChanged(task, local(12, 0), {10, 630}, {}); // grabbed 30 points below the top
        QCOMPARE(m.macDragIntent(), Intent::Move);
        QCOMPARE(m.offsetYLocation(), 30.0);

        m.onMagnifyChange(1.2);
        QCOMPARE(m.state().kind(), CalendarState::Kind::magnifyDailyCalendar);
        QCOMPARE(m.offsetYLocation(), 30.0);
        // Taken after the pinch has begun, as the reference for the two drag calls that follow.
        // Both the block's drag and the one on empty space have to leave the position and the
        // state alone.
        const double start = m.startYLocation();
        m.sessionTaskEditChanged(task, local(12, 0), {10, 900}, {});
        m.clearAreaChanged({10, 900}, 100, local(12, 0), {});
        QCOMPARE(m.startYLocation(), start);
        QCOMPARE(m.state().kind(), CalendarState::Kind::magnifyDailyCalendar);

        // Connected only now, so the signals of the grab itself are not in the list. Comparing the
        // whole list checks the order, offset before intent, and also that each came exactly once.
        QStringList order;
        connect(&m, &CalendarStateManager::offsetYLocationChanged, this, [&] { order << u"offset"_qs; });
        connect(&m, &CalendarStateManager::macDragIntentChanged, this, [&] { order << u"intent"_qs; });
        m.onMagnifyComplete();
        QVERIFY(m.state().isIdle());
        QCOMPARE(m.offsetYLocation(), 0.0);
        QCOMPARE(m.macDragIntent(), Intent::Idle);
        QCOMPARE(order, (QStringList{u"offset"_qs, u"intent"_qs}));
    }

    // Every set is announced, an equal value too; idle again ends a move each time.
    void everySetIsAnnounced()
    {
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        QSignalSpy state(&m, &CalendarStateManager::stateChanged);
        QSignalSpy start(&m, &CalendarStateManager::startYLocationChanged);
        QSignalSpy offset(&m, &CalendarStateManager::offsetYLocationChanged);
        QSignalSpy intent(&m, &CalendarStateManager::macDragIntentChanged);
        m.setStartYLocation(90);
        m.setStartYLocation(90);
        QCOMPARE(start.size(), 2);
        m.setOffsetYLocation(12);
        m.setMacDragIntent(Intent::Move);
        m.setState(CalendarState::idle());
        // Setting idle a second time is no shortcut: it announces the state again and resets the
        // move again.
        m.setState(CalendarState::idle());
        QCOMPARE(state.size(), 2);
        // One from the explicit set and one from each of the two idle states; the intent count
        // below adds up the same way.
        QCOMPARE(offset.size(), 3);
        QCOMPARE(intent.size(), 3);
        QCOMPARE(m.offsetYLocation(), 0.0);
        QCOMPARE(m.macDragIntent(), Intent::Idle);
    }

    void predicates_data()
    {
        QTest::addColumn<QString>("state");
        // isIdle, isEditing, isAddingSessionTask, isAddingCalendar, isEditingSessionTask, isEditingCalendar,
        // isAnySessionTask, isAnyCalendar
        QTest::addColumn<QString>("truths");
        QTest::newRow("idle") << "idle"
                              << "10000000";
        // A pinch is neither idle nor editing, so code may not treat the two as opposites.
        QTest::newRow("pinch") << "magnify"
                               << "00000000";
        QTest::newRow("session") << "session"
                                 << "01001010";
        QTest::newRow("event") << "event"
                               << "01000101";
        // isEditing and isAnyCalendar hold for a new event as well as an existing one, but
        // isEditingCalendar holds for the existing one only. Sessions follow the same split.
        QTest::newRow("new event") << "new event"
                                   << "01010001";
        QTest::newRow("new session") << "new session"
                                     << "01100010";
    }

    void predicates()
    {
        QFETCH(QString, state);
        QFETCH(QString, truths);
        const CalendarState s = stateNamed(state);
        // The order here has to match the digits described at the truths column. Joining them into
        // one string makes a failure show all eight answers at once instead of stopping at the
        // first.
        const QList<bool> values = {s.isIdle(),
                                    s.isEditing(),
                                    s.isAddingSessionTask(),
                                    s.isAddingCalendar(),
                                    s.isEditingSessionTask(),
                                    s.isEditingCalendar(),
                                    s.isAnySessionTask(),
                                    s.isAnyCalendar()};
        QString shown;
        for (const bool value : values)
            shown += value ? u'1' : u'0';
        QCOMPARE(shown, truths);
    }

    // Empty space: the right half draws a session, the left an event; the first change is the anchor.
    void clearAreaHalves_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("state");
        // With a width of 300 the exact middle, 150, belongs to the right half.
        QTest::newRow("the middle") << 150.0 << "new session";
        QTest::newRow("right") << 299.0 << "new session";
        QTest::newRow("a point left of the middle") << 149.0 << "new event";
        QTest::newRow("left edge") << 0.0 << "new event";
    }

    void clearAreaHalves()
    {
        QFETCH(double, x);
        QFETCH(QString, state);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        m.clearAreaChanged({x, 321}, 300, local(12, 0), {});
        QCOMPARE(m.state().isAddingSessionTask(), state == u"new session");
        QCOMPARE(m.state().isAddingCalendar(), state == u"new event");
        // Guards the std::get below, which throws when the variant holds another alternative. A
        // drawn event starts without a title.
        if (m.state().isAddingCalendar())
            QVERIFY(std::get<CalendarState::CreatingCalendar>(*m.state().editVariant()).title.isEmpty());
        for (const double y :
             {m.startYLocation(), m.endYLocation(), m.initialYLocation(), m.currentYLocation()})
            QCOMPARE(y, 321.0);
    }

    // Whichever way the pointer goes, the anchor stays one edge and the top never below the bottom.
    void anchorCrossings_data()
    {
        QTest::addColumn<QList<double>>("pointer"); // the first change is the anchor
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::newRow("down") << QList<double>{300, 420} << 300.0 << 420.0;
        QTest::newRow("up") << QList<double>{300, 200} << 200.0 << 300.0;
        // After 200 the edges are 200 and 300. Going on to 400 has to pull the start back to the
        // anchor at 300; writing only the edge under the pointer would leave it at 200.
        QTest::newRow("up, then down past the anchor") << QList<double>{300, 200, 400} << 300.0 << 400.0;
        QTest::newRow("down, up past, down to it") << QList<double>{300, 400, 100, 300} << 300.0 << 300.0;
    }

    void anchorCrossings()
    {
        QFETCH(QList<double>, pointer);
        QFETCH(double, start);
        QFETCH(double, end);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        // x stays in the right half, so just y varies. The first round starts from idle and sets
        // the anchor; the later ones find the edit under way and keep it.
        for (const double y : pointer)
            m.clearAreaChanged({200, y}, 300, local(12, 0), {});
        QCOMPARE(m.startYLocation(), start);
        QCOMPARE(m.endYLocation(), end);
        QCOMPARE(m.initialYLocation(), pointer.first());
        QCOMPARE(m.currentYLocation(), pointer.last());
    }

    // The first change on a block picks what the drag does: 8 points at either edge resize, the rest moves.
    void dragIntent_data()
    {
        QTest::addColumn<int>("minutes"); // the block's length from 10:00; a point a minute at zoom 1
        QTest::addColumn<double>("pointer");
        QTest::addColumn<Intent>("intent");
        QTest::addColumn<double>("initial");
        QTest::addColumn<double>("offset");
        // For a resize, the initial position is the edge that stays put: the bottom at 660 when
        // the start is dragged, the top at 600 when the end is.
        QTest::newRow("8 below the top") << 60 << 608.0 << Intent::ResizeStartDate << 660.0 << 0.0;
        QTest::newRow("above the top") << 60 << 590.0 << Intent::ResizeStartDate << 660.0 << 0.0;
        QTest::newRow("9 below the top") << 60 << 609.0 << Intent::Move << 0.0 << 9.0;
        QTest::newRow("9 above the bottom") << 60 << 651.0 << Intent::Move << 0.0 << 51.0;
        QTest::newRow("8 above the bottom") << 60 << 652.0 << Intent::ResizeEndDate << 600.0 << 0.0;
        QTest::newRow("below the bottom") << 60 << 700.0 << Intent::ResizeEndDate << 600.0 << 0.0;
        QTest::newRow("10 high, 9 below the top") << 10 << 609.0 << Intent::ResizeEndDate << 600.0 << 0.0;
        QTest::newRow("16 high, middle") << 16 << 609.0 << Intent::ResizeEndDate << 600.0 << 0.0;
        // The last height that cannot be moved from here: 617 - 8 is 609, which still counts as
        // the bottom edge. At 18 points the edge zone begins at 610, so 609 becomes a move.
        QTest::newRow("17 high, 9 below the top") << 17 << 609.0 << Intent::ResizeEndDate << 600.0 << 0.0;
        QTest::newRow("18 high, 9 below the top") << 18 << 609.0 << Intent::Move << 0.0 << 9.0;
    }

    void dragIntent()
    {
        QFETCH(int, minutes);
        QFETCH(double, pointer);
        QFETCH(Intent, intent);
        QFETCH(double, initial);
        QFETCH(double, offset);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        const SessionTaskStruct task = sessionBlock(u"S"_qs, local(10, 0), local(10, 0).addSecs(minutes * 60));
        m.sessionTaskEditChanged(task, local(12, 0), {10, pointer}, {});
        QVERIFY(m.state().isEditingSessionTask());
        QCOMPARE(m.macDragIntent(), intent);
        QCOMPARE(m.offsetYLocation(), offset);
        // During a move the start position holds the pointer, not the block's top; the top is the
        // start less the offset. The initial position plays no part, so that column is not checked
        // in this branch.
        if (intent == Intent::Move) {
            QCOMPARE(m.startYLocation(), pointer);
            QCOMPARE(m.endYLocation(), pointer + minutes);
        } else {
            QCOMPARE(m.initialYLocation(), initial);
            QCOMPARE(m.startYLocation(), 600.0);
            QCOMPARE(m.endYLocation(), 600.0 + minutes);
        }
    }

    // Grabbed 30 points below the top and moved: the block follows with its height and its top is drawn and
    // dated at the pointer less the grab.
    void moveKeepsTheGrab()
    {
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        const SessionTaskStruct task = sessionBlock(u"S"_qs, local(10, 0), local(11, 0));
        m.sessionTaskEditChanged(task, local(12, 0), {10, 630}, {});
        // The task keeps its original 10:00 to 11:00 on each call. Its height still comes from
        // there, but the offset was settled by the first call and is not worked out again.
        m.sessionTaskEditChanged(task, local(12, 0), {10, 400}, {});
        QCOMPARE(m.startYLocation(), 400.0);
        QCOMPARE(m.endYLocation(), 460.0);
        QCOMPARE(m.offsetYLocation(), 30.0);
        // The offset comes off both edges: 400 - 30 is 370 minutes, or 06:10, and 460 - 30 is 430,
        // or 07:10.
        const auto [start, end] = m.startAndEndDateFromEditState(local(12, 0));
        QCOMPARE(start, local(6, 10));
        QCOMPARE(end, local(7, 10));

        // Past midnight the block ends on the next day; it is not held to the day.
        m.sessionTaskEditChanged(task, local(12, 0), {10, 1430 + 30}, {});
        // 1460 - 30 is 1430 minutes, or 23:50, and an hour later is 1490, which is 00:50 on the
        // following day.
        const auto [lateStart, lateEnd] = m.startAndEndDateFromEditState(local(12, 0));
        QCOMPARE(lateStart, local(23, 50));
        QCOMPARE(lateEnd, QDateTime(shownDay.addDays(1), QTime(0, 50)));

        // Works the offset into both edges and then clears it, 1460 and 1520 becoming 1430 and
        // 1490, so the edges alone now give the same dates as before.
        m.iOSCalendarMoveOnEndHandler();
        QCOMPARE(m.startYLocation(), 1430.0);
        QCOMPARE(m.endYLocation(), 1490.0);
        QCOMPARE(m.offsetYLocation(), 0.0);
    }

    // Dates from the edges at zoom 1: whole seconds; with Alt the moving edge of an existing item, or both
    // edges of a new one, on the 15-minute grid.
    void datesFromEdges_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("endMovedLast"); // currentYLocation beyond initialYLocation
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("dates");

        QTest::newRow("quarter hours")
            << "new session" << 150.0 << 165.0 << true << false << "05-01 02:30:00 05-01 02:45:00";
        // The fraction of a point turns into seconds: 0.3 of a minute is 18.
        QTest::newRow("seconds kept")
            << "new session" << 151.3 << 165.0 << true << false << "05-01 02:31:18 05-01 02:45:00";
        // 02:37 is 7 whole minutes past a quarter and goes up, 02:36 is 6 past and goes down. This
        // is not the nearest quarter for 02:37. The end then comes out before the start, and the
        // two are not swapped.
        QTest::newRow("Alt, new: both edges")
            << "new event" << 157.0 << 156.0 << true << true << "05-01 02:45:00 05-01 02:30:00";
        QTest::newRow("Alt, new, seconds")
            << "new session" << 157.9 << 187.5 << true << true << "05-01 02:45:00 05-01 03:15:00";
        // The pointer ends beyond the initial position, so the end is the moving edge: 03:07 goes
        // to 03:15 while the start stays at 02:37. The next row turns this round.
        QTest::newRow("Alt, existing, end moved")
            << "session" << 157.0 << 187.0 << true << true << "05-01 02:37:00 05-01 03:15:00";
        QTest::newRow("Alt, existing, start moved")
            << "event" << 157.0 << 187.0 << false << true << "05-01 02:45:00 05-01 03:07:00";
        // Without an edit both edges go to the grid, as for a new item.
        QTest::newRow("Alt, idle") << "idle" << 157.0 << 187.0 << true << true
                                   << "05-01 02:45:00 05-01 03:15:00";
        QTest::newRow("past midnight")
            << "new session" << 1425.0 << 1500.0 << true << false << "05-01 23:45:00 05-02 01:00:00";
        QTest::newRow("before midnight")
            << "new session" << -30.0 << 30.0 << true << false << "04-30 23:30:00 05-01 00:30:00";
    }

    void datesFromEdges()
    {
        QFETCH(QString, state);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, endMovedLast);
        QFETCH(bool, alt);
        QFETCH(QString, dates);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        // The modifiers come with the last reported event.
        m.clearAreaChanged({0, 0}, 100, local(12, 0), alt ? Qt::AltModifier : Qt::NoModifier);
        QCOMPARE(m.optKeyPressed(), alt);
        // The clear-area change above also set a state and all four positions, so these setters
        // must come after it.
        m.setState(stateNamed(state));
        m.setStartYLocation(start);
        m.setEndYLocation(end);
        m.setInitialYLocation(100);
        // Only the comparison with the initial 100 counts: 200 marks the end as the moving edge,
        // 50 the start.
        m.setCurrentYLocation(endMovedLast ? 200 : 50);
        // The argument supplies the day; its noon does not enter into the result.
        const auto [from, to] = m.startAndEndDateFromEditState(local(12, 0));
        QCOMPARE(describe(from) + u' ' + describe(to), dates);
    }

    void dateToCalendarLocation_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<double>("magnification");
        QTest::addColumn<double>("y");
        QTest::newRow("02:30 at 1") << local(2, 30) << 1.0 << 150.0;
        // The reverse of the "seconds kept" row in datesFromEdges: 2 * 60 + 31 + 18 / 60 is 151.3.
        QTest::newRow("02:31:18 at 1") << local(2, 31, 18) << 1.0 << 151.3;
        QTest::newRow("09:30 at 2") << local(9, 30) << 2.0 << 1140.0;
        // Reading the UTC clock directly would give 22.5 * 60 = 1350, so the date has to be
        // converted to local time first.
        QTest::newRow("UTC, from its local day")
            << QDateTime(shownDay, QTime(22, 30), Qt::UTC) << 1.0 << 30.0; // 00:30 in Berlin the next day
    }

    void dateToCalendarLocation()
    {
        QFETCH(QDateTime, date);
        QFETCH(double, magnification);
        QFETCH(double, y);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        m.setCalendarMagnification(magnification);
        QCOMPARE(m.dateToCalendarLocation(date), y);
    }

    // A handle shows the resize cursor from its first change to its end; a block drag's end gives back the
    // one its edge showed; a pop with nothing pushed is the stack's to ignore.
    void cursorsBalancePerGesture()
    {
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        m.setState(stateNamed(u"session"_qs));
        for (const double y : {600.0, 590.0, 580.0})
            m.startHandleChanged({10, y}, local(12, 0), {});
        // Three changes of one gesture push one cursor. A push on each change would leave two
        // behind after the single pop at the end.
        QCOMPARE(f.cursors.pushes, QList<Qt::CursorShape>{Qt::SizeVerCursor});
        m.startHandleEnded();
        // A second end without a change in between: the depth must stay at 0 and the start where
        // the drag left it.
        m.startHandleEnded();
        QCOMPARE(f.cursors.depth, 0);
        QCOMPARE(m.startYLocation(), 580.0);

        for (const double y : {700.0, 720.0})
            m.endHandleChanged({10, y}, local(12, 0), {});
        m.endHandleEnded();
        // Counts pushes over both gestures, so the end handle added exactly one for its two
        // changes.
        QCOMPARE(f.cursors.pushes.size(), 2);
        QCOMPARE(f.cursors.depth, 0);
        QCOMPARE(m.endYLocation(), 720.0);

        f.cursors.push(Qt::SizeVerCursor); // the block view, over a block's edge
        m.blockDragEnded({});
        QCOMPARE(f.cursors.depth, 0);
    }
};

// The class with Q_OBJECT lives in a .cpp file, so moc's output has to be included after it, or
// its meta-object code would be missing at link time.
KAIRU_CALENDAR_TEST_MAIN(TestCalendarStateManager)
#include "test_calendarstatemanager.moc"
