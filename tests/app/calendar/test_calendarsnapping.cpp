#include "CalendarCategories.h"
#include "CalendarStateFixture.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

const QDate shownDay(2024, 5, 1);

// "HH:mm" on the shown day, on the day after with a leading "+", on the day before with a leading "-".
QDateTime local(const QString& text)
{
    const int day = text.startsWith(u'+') ? 1 : text.startsWith(u'-') ? -1 : 0;
    const QTime time = QTime::fromString(day != 0 ? text.mid(1) : text, u"HH:mm"_qs);
    return QDateTime(shownDay.addDays(day), time);
}

// A date as `local` writes it, relative to the shown day.
QString written(const QDateTime& date)
{
    const qint64 day = shownDay.daysTo(date.date());
    return (day > 0 ? u"+"_qs : day < 0 ? u"-"_qs : QString()) + date.time().toString(u"HH:mm"_qs);
}

// Sessions as "id HH:mm HH:mm", one a line.
void store(CalendarStateFixture& f, const QStringList& sessions)
{
    for (const QString& line : sessions) {
        const QStringList parts = line.split(u' ');
        f.addSession(parts[0], local(parts[1]), local(parts[2]));
    }
}

// The time of day an edge is at, "HH:mm", or "HH:mm:ss" off the minute.
QString timeAt(const CalendarStateManager& m, double y)
{
    const int seconds = int(std::lround(y / m.CALENDAR_HEIGHT() * 3600));
    const QTime time = QTime(0, 0).addSecs(seconds);
    return time.toString(time.second() ? u"HH:mm:ss"_qs : u"HH:mm"_qs);
}

double yAt(const CalendarStateManager& m, const QString& time)
{
    return m.dateToCalendarLocation(local(time));
}

// The session "E" from `start` to `end`, marked as the one being edited.
SessionTaskStruct editing(CalendarStateManager& m, const QDateTime& start, const QDateTime& end)
{
    SessionTaskStruct edited;
    edited.id = u"E"_qs;
    edited.startDate = start;
    edited.endDate = end;
    m.setCurrentEditedSessionStruct(edited);
    return edited;
}

} // namespace

class TestCalendarSnapping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new block drawn up to a top edge, or down to a bottom edge, meets the sessions around it within about
    // 20 points: a far-side edge first, else a near-side one, the window inclusive.
    void edges_data()
    {
        QTest::addColumn<double>("magnification");
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<bool>("top"); // the top edge dragged up, or the bottom edge down
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QString>("snapped");

        const QStringList far = {u"a 09:00 10:05"_qs, u"b 09:30 10:15"_qs};
        QTest::newRow("top: the farthest end after it wins") << 1.0 << far << true << "10:00"
                                                             << "10:15";
        QTest::newRow("top: an end before it") << 1.0 << QStringList{u"a 09:00 09:45"_qs} << true << "10:00"
                                               << "09:45";
        QTest::newRow("top: 21 minutes before") << 1.0 << QStringList{u"a 09:00 09:39"_qs} << true << "10:00"
                                                << "10:00";
        QTest::newRow("top: exactly 20 minutes before")
            << 1.0 << QStringList{u"a 09:00 09:40"_qs} << true << "10:00"
            << "09:40";
        QTest::newRow("top: 20 minutes after") << 1.0 << QStringList{u"a 09:00 10:20"_qs} << true << "10:00"
                                               << "10:20";
        QTest::newRow("top: 21 minutes after") << 1.0 << QStringList{u"a 09:00 10:21"_qs} << true << "10:00"
                                               << "10:00";
        QTest::newRow("top at 0.5: 35 minutes after")
            << 0.5 << QStringList{u"a 09:00 10:35"_qs} << true << "10:00"
            << "10:35";
        QTest::newRow("top at 0.5: 41 minutes before")
            << 0.5 << QStringList{u"a 08:00 09:19"_qs} << true << "10:00"
            << "10:00";
        QTest::newRow("top at 3: 6 minutes after")
            << 3.0 << QStringList{u"a 09:00 10:06"_qs} << true << "10:00"
            << "10:06";
        QTest::newRow("top at 3: 7 minutes after")
            << 3.0 << QStringList{u"a 09:00 10:07"_qs} << true << "10:00"
            << "10:00";
        QTest::newRow("bottom: the farthest start before it wins")
            << 1.0 << QStringList{u"a 10:50 12:00"_qs, u"b 10:55 12:00"_qs} << false << "11:00"
            << "10:50";
        QTest::newRow("bottom: a start after it")
            << 1.0 << QStringList{u"a 11:15 12:00"_qs} << false << "11:00"
            << "11:15";
        QTest::newRow("bottom: 21 minutes after")
            << 1.0 << QStringList{u"a 11:21 12:00"_qs} << false << "11:00"
            << "11:00";
        QTest::newRow("bottom at 0.5: 40 minutes after")
            << 0.5 << QStringList{u"a 11:40 12:00"_qs} << false << "11:00"
            << "11:40";
        QTest::newRow("none stored") << 1.0 << QStringList{} << true << "10:00"
                                     << "10:00";
    }

    void edges()
    {
        QFETCH(double, magnification);
        QFETCH(QStringList, sessions);
        QFETCH(bool, top);
        QFETCH(QString, edge);
        QFETCH(QString, snapped);
        CalendarStateFixture f;
        store(f, sessions);
        CalendarStateManager& m = f.make();
        m.setCalendarMagnification(magnification);
        const double anchor = yAt(m, top ? u"12:00"_qs : u"08:00"_qs);
        m.clearAreaChanged({10, anchor}, 100, local(u"12:00"_qs), {});
        m.clearAreaChanged({10, yAt(m, edge)}, 100, local(u"12:00"_qs), {});
        QCOMPARE(timeAt(m, top ? m.startYLocation() : m.endYLocation()), snapped);
        QCOMPARE(top ? m.endYLocation() : m.startYLocation(), anchor);
    }

    // Dragging an existing session's own edge: it never snaps onto itself when another candidate was weighed,
    // and nothing else is tried; alone, it is taken. The top handle may always take it.
    void theEditedSession_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QString>("gesture"); // "drag" the block's top, or its top "handle"
        QTest::addColumn<QString>("snapped");

        const QStringList withNeighbour = {u"n 09:00 09:55"_qs, u"E 09:30 10:10"_qs};
        QTest::newRow("drag: itself after, another before") << withNeighbour << "drag"
                                                            << "10:00";
        QTest::newRow("drag: itself alone") << QStringList{u"E 09:30 10:10"_qs} << "drag"
                                            << "10:10";
        QTest::newRow("drag: itself before") << QStringList{u"E 09:30 09:50"_qs} << "drag"
                                             << "10:00";
        QTest::newRow("handle: itself after, another before") << withNeighbour << "handle"
                                                              << "10:10";
        QTest::newRow("handle: itself before") << QStringList{u"E 09:30 09:50"_qs} << "handle"
                                               << "09:50";
    }

    void theEditedSession()
    {
        QFETCH(QStringList, sessions);
        QFETCH(QString, gesture);
        QFETCH(QString, snapped);
        CalendarStateFixture f;
        store(f, sessions);
        CalendarStateManager& m = f.make();
        const SessionTaskStruct edited = editing(m, local(u"10:30"_qs), local(u"11:30"_qs));
        if (gesture == u"drag") {
            m.sessionTaskEditChanged(edited, local(u"12:00"_qs), {10, yAt(m, u"10:30"_qs)}, {});
            QCOMPARE(m.macDragIntent(), CalendarStateManager::MacDragIntent::ResizeStartDate);
            m.sessionTaskEditChanged(edited, local(u"12:00"_qs), {10, yAt(m, u"10:00"_qs)}, {});
        } else {
            m.setState(CalendarState::editing(CalendarState::SessionTask{edited}));
            m.setStartYLocation(yAt(m, u"10:30"_qs));
            m.setEndYLocation(yAt(m, u"11:30"_qs));
            m.startHandleChanged({10, yAt(m, u"10:00"_qs)}, local(u"12:00"_qs), {});
            m.startHandleEnded();
        }
        QCOMPARE(timeAt(m, m.startYLocation()), snapped);
    }

    // The bottom handle reads its edge as it stands and snaps like a drag, the edited session included.
    void bottomHandle()
    {
        CalendarStateFixture f;
        store(f, {u"E 11:10 12:00"_qs});
        CalendarStateManager& m = f.make();
        SessionTaskStruct edited;
        edited.id = u"E"_qs;
        m.setCurrentEditedSessionStruct(edited);
        m.endHandleChanged({10, yAt(m, u"11:00"_qs)}, local(u"12:00"_qs), {});
        QCOMPARE(timeAt(m, m.endYLocation()), u"11:10"_qs);
    }

    // Without a day from any gesture nothing snaps.
    void noReferenceDay()
    {
        CalendarStateFixture f;
        store(f, {u"a 09:00 10:05"_qs});
        CalendarStateManager& m = f.make();
        m.setInitialYLocation(yAt(m, u"12:00"_qs));
        m.resizeHandler(yAt(m, u"10:00"_qs));
        QCOMPARE(timeAt(m, m.startYLocation()), u"10:00"_qs);
        m.getNearestStartAndEndSessionFromCalendarDragiOS();
        QCOMPARE(timeAt(m, m.startYLocation()), u"10:00"_qs);
    }

    // An event dragged on another day than the last gesture snaps to that day's sessions.
    void eventSnapsOnItsOwnDay()
    {
        CalendarStateFixture f;
        store(f, {u"today 09:00 10:10"_qs, u"tomorrow +09:00 +10:05"_qs});
        CalendarStateManager& m = f.make();
        m.clearAreaChanged({10, yAt(m, u"12:00"_qs)}, 100, local(u"12:00"_qs), {});
        m.clearAreaChanged({10, yAt(m, u"11:00"_qs)}, 100, local(u"12:00"_qs), {});
        m.setState(CalendarState::idle());

        EventCalendarDomain event;
        event.id = u"EV"_qs;
        event.startDate = local(u"+10:30"_qs);
        event.endDate = local(u"+11:30"_qs);
        const QDateTime tomorrow = local(u"+12:00"_qs);
        m.calendarEditChanged(event, tomorrow, {10, yAt(m, u"10:30"_qs)}, {});
        m.calendarEditChanged(event, tomorrow, {10, yAt(m, u"10:00"_qs)}, {});
        QCOMPARE(timeAt(m, m.startYLocation()), u"10:05"_qs);
        QCOMPARE(m.startAndEndDateFromEditState(tomorrow).first, local(u"+10:05"_qs));
    }

    // Near midnight a snapped edge is placed where its moment is drawn on the day shown: an end the evening
    // before above the day's top, a start the next morning below its bottom. A snap never turns a block
    // upside down.
    void aroundMidnight_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QString>("gesture"); // "top" or "bottom" edge drawn from the anchor, or "move"
        QTest::addColumn<QString>("anchor");  // the fixed edge; for a move, the top of the grabbed hour block
        QTest::addColumn<double>("pointer");  // points below the day's top the pointer is let go
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("top onto an end the evening before") << QStringList{u"a -23:00 -23:55"_qs} << "top"
                                                            << "01:00" << 5.0 << "-23:55"
                                                            << "01:00";
        QTest::newRow("bottom onto a start the next morning")
            << QStringList{u"a +00:05 +01:00"_qs} << "bottom"
            << "23:00" << 23 * 60 + 55.0 << "23:00"
            << "+00:05";
        QTest::newRow("a move onto an end the evening before") << QStringList{u"a -23:00 -23:55"_qs} << "move"
                                                               << "14:00" << 3.0 << "-23:55"
                                                               << "00:55";
        QTest::newRow("a move onto a start the next morning") << QStringList{u"a +00:10 +01:00"_qs} << "move"
                                                              << "14:00" << 23 * 60 + 5.0 << "23:10"
                                                              << "+00:10";
        QTest::newRow("the top does not snap past the bottom") << QStringList{u"a 09:00 10:15"_qs} << "top"
                                                               << "10:05" << 10 * 60.0 << "10:00"
                                                               << "10:05";
        QTest::newRow("the bottom does not snap past the top") << QStringList{u"a 09:45 11:00"_qs} << "bottom"
                                                               << "09:55" << 10 * 60.0 << "09:55"
                                                               << "10:00";
    }
    void aroundMidnight()
    {
        QFETCH(QStringList, sessions);
        QFETCH(QString, gesture);
        QFETCH(QString, anchor);
        QFETCH(double, pointer);
        CalendarStateFixture f;
        store(f, sessions);
        CalendarStateManager& m = f.make();
        const QDateTime day = local(u"12:00"_qs);
        if (gesture == u"move") {
            const SessionTaskStruct edited = editing(m, local(anchor), local(anchor).addSecs(3600));
            // Grabbed 30 points below its top.
            m.sessionTaskEditChanged(edited, day, {10, yAt(m, anchor) + 30}, {});
            QCOMPARE(m.macDragIntent(), CalendarStateManager::MacDragIntent::Move);
            m.sessionTaskEditChanged(edited, day, {10, pointer + 30}, {});
        } else {
            m.clearAreaChanged({10, yAt(m, anchor)}, 100, day, {});
            m.clearAreaChanged({10, pointer}, 100, day, {});
        }
        QVERIFY(m.startYLocation() <= m.endYLocation());
        const auto [start, end] = m.startAndEndDateFromEditState(day);
        QTEST(written(start), "start");
        QTEST(written(end), "end");
    }

    // A session from 23:30 the evening before to 00:30 shows its morning piece at the top of the day; grabbed
    // there, it is moved as drawn, its start above the day's top, and lands where the pointer lets go.
    void sessionFromTheEveningBeforeMoved()
    {
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        const SessionTaskStruct edited = editing(m, local(u"-23:30"_qs), local(u"00:30"_qs));
        const QDateTime day = local(u"12:00"_qs);
        m.sessionTaskEditChanged(edited, day, {10, 15}, {});
        QCOMPARE(m.macDragIntent(), CalendarStateManager::MacDragIntent::Move);
        m.sessionTaskEditChanged(edited, day, {10, 45}, {});
        QVERIFY(m.startYLocation() < m.endYLocation());
        const auto [start, end] = m.startAndEndDateFromEditState(day);
        QCOMPARE(written(start), u"00:00"_qs);
        QCOMPARE(written(end), u"01:00"_qs);
        // Submitted as drawn.
        m.calendarStateToCalendarItemModel(day);
        m.handleSubmitEdit();
        QCOMPARE(f.events.events.size(), 1);
        const SessionType* change = f.events.events.first().session();
        const auto* edit = change ? change->get<SessionType::EditSession>() : nullptr;
        QVERIFY(edit);
        QCOMPARE(edit->overlay.startDate, std::optional(local(u"00:00"_qs)));
        QCOMPARE(edit->overlay.endDate, std::optional(local(u"01:00"_qs)));
    }

    // On the days the clocks change, a moment's place is the same for the pointer and for the block drawn for
    // it (the clock's reading, as the hour rows are labelled), so a block is grabbed where it is drawn and
    // lands where the pointer lets go.
    void clockChangeDays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("hours");
        QTest::newRow("23 hours") << QDate(2024, 3, 31) << 23;
        QTest::newRow("25 hours") << QDate(2024, 10, 27) << 25;
    }
    void clockChangeDays()
    {
        QFETCH(QDate, date);
        QFETCH(int, hours);
        QCOMPARE(date.startOfDay().secsTo(date.addDays(1).startOfDay()), hours * 3600);
        CalendarStateFixture f;
        CalendarStateManager& m = f.make();
        const QDateTime day(date, QTime(12, 0));
        // Every quarter of an hour of the day: the pointer finds it where its block is drawn, and a block
        // drawn from there starts at a moment drawn at the same place (the repeated hour reads as its earlier
        // moment).
        for (QDateTime at = date.startOfDay(); at < date.addDays(1).startOfDay(); at = at.addSecs(900)) {
            const NewCalendarItemModel block(u"b"_qs, at, at.addSecs(900), {}, {},
                                             NewCalendarItemModel::UnknownSession{}, false,
                                             m.CALENDAR_HEIGHT(), *f.projects);
            const double drawn = block.yOffset();
            QCOMPARE(m.dateToCalendarLocation(at), drawn);
            m.clearAreaChanged({10, drawn}, 100, day, {});
            m.clearAreaChanged({10, drawn + 15}, 100, day, {});
            const auto [start, end] = m.startAndEndDateFromEditState(day);
            QCOMPARE(m.dateToCalendarLocation(start), drawn);
            // Unless the end falls in the hour the clocks skip, where no moment is drawn.
            if (end.date() == date && m.dateToCalendarLocation(at.addSecs(900)) == drawn + 15)
                QCOMPARE(m.dateToCalendarLocation(end), drawn + 15);
            m.setState(CalendarState::idle());
        }
        // A block from 04:00 to 05:00, after the change, grabbed in its middle as drawn and moved down an
        // hour.
        SessionTaskStruct edited;
        edited.id = u"E"_qs;
        edited.startDate = QDateTime(date, QTime(4, 0));
        edited.endDate = QDateTime(date, QTime(5, 0));
        const double top = m.dateToCalendarLocation(edited.startDate);
        QCOMPARE(top, 4 * m.CALENDAR_HEIGHT());
        m.sessionTaskEditChanged(edited, day, {10, top + 30}, {});
        QCOMPARE(m.macDragIntent(), CalendarStateManager::MacDragIntent::Move);
        m.sessionTaskEditChanged(edited, day, {10, top + 30 + m.CALENDAR_HEIGHT()}, {});
        const auto [start, end] = m.startAndEndDateFromEditState(day);
        QCOMPARE(start, QDateTime(date, QTime(5, 0)));
        QCOMPARE(end, QDateTime(date, QTime(6, 0)));
    }

    // A moved block keeps its height: the top onto an end or the bottom onto a start, the smaller shift
    // winning, never onto the edited session.
    void move_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QString>("top"); // where the pointer puts the block's top; the block is an hour
        QTest::addColumn<QString>("snapped");

        QTest::newRow("nothing near") << QStringList{u"a 06:00 07:00"_qs} << "10:03"
                                      << "10:03";
        QTest::newRow("top onto an end before") << QStringList{u"a 09:00 10:00"_qs} << "10:03"
                                                << "10:00";
        QTest::newRow("top onto an end after") << QStringList{u"a 09:00 10:10"_qs} << "10:03"
                                               << "10:10";
        QTest::newRow("bottom onto a start after") << QStringList{u"a 11:05 12:00"_qs} << "10:03"
                                                   << "10:05";
        QTest::newRow("the smaller shift: the bottom's")
            << QStringList{u"a 09:00 09:58"_qs, u"b 11:05 12:00"_qs} << "10:03"
            << "10:05";
        QTest::newRow("the smaller shift: the top's")
            << QStringList{u"a 09:00 10:01"_qs, u"b 11:10 12:00"_qs} << "10:03"
            << "10:01";
        QTest::newRow("the edited session is no target") << QStringList{u"E 09:00 10:00"_qs} << "10:03"
                                                         << "10:03";
        QTest::newRow("the edited session passed over")
            << QStringList{u"E 09:00 10:00"_qs, u"b 11:05 12:00"_qs} << "10:03"
            << "10:05";
    }

    void move()
    {
        QFETCH(QStringList, sessions);
        QFETCH(QString, top);
        QFETCH(QString, snapped);
        CalendarStateFixture f;
        store(f, sessions);
        CalendarStateManager& m = f.make();
        const SessionTaskStruct edited = editing(m, local(u"14:00"_qs), local(u"15:00"_qs));
        // Grabbed 30 points below its top, then moved.
        m.sessionTaskEditChanged(edited, local(u"12:00"_qs), {10, yAt(m, u"14:30"_qs)}, {});
        QCOMPARE(m.macDragIntent(), CalendarStateManager::MacDragIntent::Move);
        m.sessionTaskEditChanged(edited, local(u"12:00"_qs), {10, yAt(m, top) + 30}, {});
        QCOMPARE(m.offsetYLocation(), 30.0);
        QCOMPARE(timeAt(m, m.startYLocation() - m.offsetYLocation()), snapped);
        QCOMPARE(m.endYLocation() - m.startYLocation(), 60.0);
    }

    // A block dragged a minute at a time down past sessions and back up lands, at every step, where a drag
    // of one step from rest to that place lands: the answers the store gave for earlier steps are reused
    // only where they still hold.
    void aLongDragSnapsAsSingleStepsDo()
    {
        const QStringList sessions = {u"a 08:00 09:00"_qs, u"b 09:10 09:40"_qs, u"c 09:40 10:15"_qs,
                                      u"d 10:15 10:15"_qs, u"e 10:50 11:20"_qs, u"f 11:20 12:05"_qs,
                                      u"g 12:05 12:06"_qs, u"E 14:00 15:00"_qs};
        CalendarStateFixture dragged;
        store(dragged, sessions);
        CalendarStateManager& m = dragged.make();
        CalendarStateFixture single;
        store(single, sessions);
        CalendarStateManager& fresh = single.make();
        const SessionTaskStruct edited = editing(m, local(u"14:00"_qs), local(u"15:00"_qs));
        fresh.setCurrentEditedSessionStruct(edited);
        const QDateTime day = local(u"12:00"_qs);
        const double grab = yAt(m, u"14:30"_qs);
        m.sessionTaskEditChanged(edited, day, {10, grab}, {});
        QList<double> path;
        for (int minute = 7 * 60; minute <= 13 * 60; ++minute)
            path.append(minute + 30.0);
        for (int minute = 13 * 60; minute >= 7 * 60; minute -= 7)
            path.append(minute + 30.5);
        int snapped = 0;
        for (double y : path) {
            m.sessionTaskEditChanged(edited, day, {10, y}, {});
            fresh.sessionTaskEditChanged(edited, day, {10, grab}, {});
            fresh.sessionTaskEditChanged(edited, day, {10, y}, {});
            QCOMPARE(m.startYLocation(), fresh.startYLocation());
            QCOMPARE(m.endYLocation(), fresh.endYLocation());
            if (m.startYLocation() - m.offsetYLocation() != y - 30)
                ++snapped;
            fresh.setState(CalendarState::idle());
        }
        QVERIFY(snapped > 100);
    }

    // A session saved while a block is dragged is snapped to from the next step on.
    void aSessionSavedDuringADragIsATarget()
    {
        CalendarStateFixture f;
        store(f, {u"a 06:00 07:00"_qs});
        CalendarStateManager& m = f.make();
        const SessionTaskStruct edited = editing(m, local(u"14:00"_qs), local(u"15:00"_qs));
        const QDateTime day = local(u"12:00"_qs);
        m.sessionTaskEditChanged(edited, day, {10, yAt(m, u"14:30"_qs)}, {});
        m.sessionTaskEditChanged(edited, day, {10, yAt(m, u"10:03"_qs) + 30}, {});
        QCOMPARE(timeAt(m, m.startYLocation() - m.offsetYLocation()), u"10:03"_qs);
        f.addSession(u"b"_qs, local(u"09:00"_qs), local(u"10:00"_qs));
        // A minute up: both ends asked about lie where the last step's answers reached.
        m.sessionTaskEditChanged(edited, day, {10, yAt(m, u"10:02"_qs) + 30}, {});
        QCOMPARE(timeAt(m, m.startYLocation() - m.offsetYLocation()), u"10:00"_qs);
    }
};

KAIRU_CALENDAR_TEST_MAIN(TestCalendarSnapping)
#include "test_calendarsnapping.moc"
