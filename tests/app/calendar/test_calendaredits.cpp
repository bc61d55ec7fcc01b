/*
 * Puts a CalendarStateManager into a named state, places the edges of a block on the day calendar,
 * calls one handler and checks what came out: a sheet, an alert, toasts, recorded events, undo
 * pairs or calls on a recording calendar gateway. Edges count minutes from midnight, so 540 is
 * 09:00. The gateway is set up before the manager is made, and work put off by a turn happens when
 * a test runs the fixture's scheduler. A state that is not idle before that run and idle after it
 * therefore shows a delayed end, while idle without a run shows an immediate one.
 */
#include "CalendarStateFixture.h"
#include "RecordingCalendars.h"

#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/design/types/AlertType.h"
#include "app/main/types/SheetType.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The fixed day that the items start on. The editing block test reads its edges three days later
// to show that the two days are independent.
const QDate shownDay(2024, 5, 1);

// Built without a time zone, so it is local time, the same clock on which the edges of a block are
// read.
QDateTime local(int hour, int minute)
{
    return QDateTime(shownDay, QTime(hour, minute));
}

// Name, notes, type and project are filled in on purpose: an edit that carried more than the times
// would then differ from the sparse record that the submit test expects.
SessionTaskStruct session(const QString& id, const QDateTime& start, const QDateTime& end)
{
    SessionTaskStruct task;
    task.id = id;
    task.name = QStringLiteral("Essay");
    task.notes = QStringLiteral("draft");
    task.startDate = start;
    task.endDate = end;
    task.type = SessionTaskType::partialFocus;
    task.projectId = QStringLiteral("P");
    return task;
}

// The id E1 is what the delete test looks for, and the calendar is the same one that init gives
// the gateway as its default.
EventCalendarDomain eventRecord(const QDateTime& start, const QDateTime& end)
{
    EventCalendarDomain event;
    event.id = QStringLiteral("E1");
    event.title = QStringLiteral("Standup");
    event.startDate = start;
    event.endDate = end;
    event.calendar = toCalendarDomain(workCalendar());
    return event;
}

// The state as the name a table gives it.
CalendarState stateNamed(const QString& name)
{
    if (name == u"idle")
        return CalendarState::idle();
    if (name == u"magnify")
        return CalendarState::magnifyDailyCalendar();
    // Lasts 25 minutes, which is why the submit test puts the lower edge 25 below the upper one to
    // move it without resizing.
    if (name == u"session")
        return CalendarState::editing(
            CalendarState::SessionTask{session(u"S"_qs, local(9, 0), local(9, 25))});
    if (name == u"event")
        return CalendarState::editing(CalendarState::Calendar{eventRecord(local(9, 0), local(9, 30))});
    if (name == u"new event")
        return CalendarState::editing(CalendarState::CreatingCalendar{u"Lunch"_qs});
    // Carries no title, so its editing block is expected to have an empty one.
    if (name == u"new session")
        return CalendarState::editing(CalendarState::CreatingSessionTask{});
    // A misspelt name in a table ends the run here instead of letting the row test some other
    // state.
    qFatal("unknown state");
}

// Gives null when the event is not a session change, or is a session change other than an edit.
// Nothing is copied: the result points at the overlay reached through the event, so it is to be
// used while that event exists.
const SessionTaskStructOptional* sessionEdit(const EventObject& event)
{
    const SessionType* change = event.session();
    const auto* edit = change ? change->get<SessionType::EditSession>() : nullptr;
    return edit ? &edit->overlay : nullptr;
}

} // namespace

// Qt Test finds the private slots through the meta-object: a slot ending in _data fills the table
// for the slot of the same name, and init and cleanup run around each row, so no state passes from
// one row to the next.
class TestCalendarEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<CalendarStateFixture>();
        m_recording = std::make_unique<RecordingCalendars>();
        m_recording->defaultCalendar = workCalendar();
        // The fixture gets a plain pointer while m_recording keeps ownership, so the gateway has
        // to outlive whatever the fixture makes with it. The manager is not made here, which
        // leaves each test free to change the gateway first.
        m_fixture->calendarManager = m_recording.get();
    }
    void cleanup()
    {
        // The fixture goes first because it holds the pointer to the gateway; the other order
        // would leave that pointer dangling during its teardown.
        m_fixture.reset();
        m_recording.reset();
    }

    // A block drawn on empty space 09:00 to 09:40: a session opens the add form with the record and the
    // calendar as its source, idle at once; an event opens the editor, idle one turn later. Any other state
    // makes nothing.
    void drawnBlock_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("opened"); // "session form", "editor" or ""
        QTest::newRow("a session") << "new session"
                                   << "session form";
        QTest::newRow("an event") << "new event"
                                  << "editor";
        QTest::newRow("idle") << "idle"
                              << "";
        QTest::newRow("a session block") << "session"
                                         << "";
        QTest::newRow("pinching") << "magnify"
                                  << "";
    }

    void drawnBlock()
    {
        QFETCH(QString, state);
        QFETCH(QString, opened);
        CalendarStateManager& m = m_fixture->make();
        m.setState(stateNamed(state));
        // 540 is 9 * 60, so 09:00, and 580 is 40 minutes more, so 09:40. The noon passed to the
        // handler below gives the day and does not show up in the times.
        m.setStartYLocation(540);
        m.setEndYLocation(580);
        m.handleCreateSessionOrCalendarFromLongPress(local(12, 0));
        AppState& appState = *m_fixture->appStateFixture.appState;
        if (opened == u"session form") {
            const auto* form = appState.sheet()->payload<SheetType::AddSessionManually>();
            QVERIFY(form);
            QVERIFY(form->formSource == AddSessionFormSource::calendar);
            // Fields not set here keep their defaults, and the whole record is compared, so a
            // drawn session must reach the form without a name or notes.
            SessionTaskStruct expected;
            expected.startDate = local(9, 0);
            expected.endDate = local(9, 40);
            expected.type = SessionTaskType::fullFocus;
            expected.projectId = m_fixture->projects->activeProject().id;
            QCOMPARE(form->initialData, std::optional(expected));
            // The scheduler has not been run, so the state has to become idle within the handler
            // itself.
            QVERIFY(m.state().isIdle());
            return;
        }
        QVERIFY(!appState.sheet());
        if (opened == u"editor") {
            // Comparing the whole list also proves that the editor was asked for once, not just
            // that the range was right.
            QCOMPARE(m_recording->editorRanges,
                     (QList<std::optional<StartAndEndDate>>{StartAndEndDate{local(9, 0), local(9, 40)}}));
            QVERIFY(m_recording->added.isEmpty());
            // The drawing is still in progress after the handler returns; the due work of the
            // scheduler is what ends it.
            QVERIFY(m.state().isAddingCalendar());
            m_fixture->appStateFixture.scheduler.runDue();
            QVERIFY(m.state().isIdle());
            return;
        }
        QVERIFY(m_recording->editorRanges.isEmpty());
        // The kind is compared with that of a fresh state of the same name, so a session block or
        // a pinch must survive the long press instead of falling back to idle.
        QCOMPARE(m.state().kind(), stateNamed(state).kind());
    }

    // Drawing an event without integration, or with no calendar taking new events, makes nothing and ends
    // the drawing a turn later; the missing calendar is told. A direct creation writes the event titled as
    // given into the default calendar, without the editor.
    void drawnEvent_data()
    {
        QTest::addColumn<bool>("integrated");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<bool>("showEditModal");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("toast");
        QTest::newRow("direct") << true << true << false << 1 << QString();
        // The empty toast means that nothing is said here, unlike the rows without a default
        // calendar.
        QTest::newRow("no integration") << false << true << true << 0 << QString();
        QTest::newRow("no default calendar") << true << false << true << 0 << "$calendar_no_default_calendar";
        // Skipping the editor does not skip the check for a calendar: the result is the same as
        // with the editor asked for.
        QTest::newRow("no default calendar, direct")
            << true << false << false << 0 << "$calendar_no_default_calendar";
    }

    void drawnEvent()
    {
        QFETCH(bool, integrated);
        QFETCH(bool, withDefault);
        QFETCH(bool, showEditModal);
        QFETCH(int, added);
        QFETCH(QString, toast);
        m_recording->integrated = integrated;
        if (!withDefault)
            m_recording->defaultCalendar.reset();
        CalendarStateManager& m = m_fixture->make();
        m.setState(stateNamed(u"new event"_qs));
        m.setStartYLocation(540);
        m.setEndYLocation(600);
        // Comma, semicolon and backslash are characters that iCalendar text escapes. The record
        // handed to the gateway must still hold the title exactly as given, with no escaping added
        // on the way.
        m.handleCreateEmptyCalendar(QStringLiteral("Lunch, then; call\\home"), local(12, 0), showEditModal);
        // Holds in all the rows: one does not ask for the editor, and the others lack the
        // integration or the default calendar needed to open it.
        QVERIFY(m_recording->editorRanges.isEmpty());
        QCOMPARE(m_recording->added.size(), added);
        if (added) {
            const SessionTaskCalendarSchema& record = m_recording->added.first().first;
            QCOMPARE(record.name, QStringLiteral("Lunch, then; call\\home"));
            QCOMPARE(record.startDate, local(9, 0));
            QCOMPARE(record.endDate, local(10, 0));
            QVERIFY(!record.isAllDay && record.notes.isEmpty() && !record.url && !record.alarms);
            QCOMPARE(m_recording->added.first().second, std::optional(workCalendar()));
        }
        QCOMPARE(m_fixture->toasts.messages().size(), toast.isEmpty() ? 0 : 1);
        // The source of the message is compared, which is the key in the table and not a
        // translated text.
        if (!toast.isEmpty())
            QCOMPARE(m_fixture->toasts.messages().first().message.source(), toast);
        // Checked for the failing rows too: even when nothing could be made, the state changes on
        // the next turn and not inside the call.
        QVERIFY(!m.state().isIdle());
        m_fixture->appStateFixture.scheduler.runDue();
        QVERIFY(m.state().isIdle());
    }

    // A session moved an hour, or dropped where it was, records one edit of its times alone; undo records
    // the old times, redo the new ones again. The edit ends either way.
    void sessionSubmitted_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("an hour later") << 600.0 << local(10, 0) << local(10, 25);
        // Dropping a block where it was is not filtered out: it still gives one event and one undo
        // entry with the same times.
        QTest::newRow("unchanged") << 540.0 << local(9, 0) << local(9, 25);
    }

    void sessionSubmitted()
    {
        QFETCH(double, top);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        CalendarStateManager& m = m_fixture->make();
        m.setState(stateNamed(u"session"_qs));
        m.setStartYLocation(top);
        m.setEndYLocation(top + 25);
        // Called for its side effect: making the model marks the session as the edited one, which
        // the submit below then has to clear.
        m.calendarStateToCalendarItemModel(local(12, 0));
        QVERIFY(m.currentEditedSessionStruct());
        m.handleSubmitEdit();
        QVERIFY(m.state().isIdle());
        QVERIFY(!m.currentEditedSessionStruct());
        // A reference, so the later size checks see the events that undo and redo add.
        const QList<EventObject>& events = m_fixture->events.events;
        QCOMPARE(events.size(), 1);
        // Holds just the id and the two times, so any other field set in the overlay fails the
        // comparison.
        SessionTaskStructOptional expected;
        expected.id = QStringLiteral("S");
        expected.startDate = start;
        expected.endDate = end;
        QCOMPARE(*sessionEdit(events.at(0)), expected);
        QCOMPARE(m_fixture->undo.registered.size(), 1);
        // Each entry is a pair, undo first and redo second.
        m_fixture->undo.registered.first().first();
        m_fixture->undo.registered.first().second();
        // Undo does not take the first event away but records another edit: one from the submit,
        // one from undo and one from redo make three.
        QCOMPARE(events.size(), 3);
        SessionTaskStructOptional before = expected;
        before.startDate = local(9, 0);
        before.endDate = local(9, 25);
        QCOMPARE(*sessionEdit(events.at(1)), before);
        QCOMPARE(*sessionEdit(events.at(2)), expected);
        // Once the manager is gone its undo does nothing.
        m_fixture->manager.reset();
        m_fixture->undo.registered.first().first();
        // Still three: the closure is called after its manager was destroyed and must notice that
        // instead of reaching into it.
        QCOMPARE(events.size(), 3);
    }

    // Nothing is written while drawing, idle or pinching; the state still goes idle.
    void submitWritesNothingElse_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("new event") << "new event";
        QTest::newRow("new session") << "new session";
        QTest::newRow("idle") << "idle";
        QTest::newRow("pinching") << "magnify";
    }

    void submitWritesNothingElse()
    {
        QFETCH(QString, state);
        CalendarStateManager& m = m_fixture->make();
        m.setState(stateNamed(state));
        m.handleSubmitEdit();
        QVERIFY(m.state().isIdle());
        // Both lists are checked, since an undo entry without a recorded event would offer the
        // user a step that reverts nothing.
        QVERIFY(m_fixture->events.events.isEmpty());
        QVERIFY(m_fixture->undo.registered.isEmpty());
    }

    // Delete by key: a session asks first through the session manager, an event goes through the gateway's
    // delete with the page of the day calendar; the state is idle at once, before any answer.
    void deleted_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("eventsDeleted");
        QTest::newRow("a session") << "session" << true << 0;
        QTest::newRow("an event") << "event" << false << 1;
        // An item still being drawn is not stored anywhere yet, so there is nothing to ask about
        // and nothing to delete.
        QTest::newRow("a new event") << "new event" << false << 0;
        QTest::newRow("a new session") << "new session" << false << 0;
        QTest::newRow("idle") << "idle" << false << 0;
    }

    void deleted()
    {
        QFETCH(QString, state);
        QFETCH(bool, asked);
        QFETCH(int, eventsDeleted);
        CalendarStateManager& m = m_fixture->make();
        m.setState(stateNamed(state));
        m.handleDelete();
        QVERIFY(m.state().isIdle());
        const std::optional<AlertType>& alert = m_fixture->appStateFixture.appState->alert();
        QCOMPARE(alert.has_value(), asked);
        if (asked)
            QCOMPARE(alert->kind(), AlertType::Kind::deleteItem);
        // Empty for the session as well: the alert is only raised here, and no deletion may be
        // recorded before it is answered.
        QVERIFY(m_fixture->events.events.isEmpty());
        QCOMPARE(m_recording->deleted.size(), eventsDeleted);
        if (eventsDeleted) {
            QCOMPARE(m_recording->deleted.first().id(), QStringLiteral("E1"));
            QVERIFY(m_recording->deleted.first().componentPosition == ComponentPosition::GlobalPage);
        }
    }

    // The editing block per state: its dates from the edges on the day shown, whatever day the item starts
    // on, its look, and only a session's marks that session as the edited one.
    void editingModel_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<int>("variant"); // the index in NewCalendarItemModel::Variant
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("editedSession");
        // An empty colour means that the background is not compared in that row.
        QTest::newRow("session") << "session" << true << 0 << "Essay" << QString() << true;
        QTest::newRow("event") << "event" << true << 1 << "Standup" << QString() << false;
        QTest::newRow("new event") << "new event" << true << 2 << "Lunch"
                                   << "#336699" << false;
        // The colour of a new event depends on the default calendar; without one the block turns
        // gray but keeps its title.
        QTest::newRow("new event, no default calendar") << "new event" << false << 2 << "Lunch"
                                                        << "gray" << false;
        QTest::newRow("new session") << "new session" << true << 3 << ""
                                     << "active" << false;
        // Idle gives the same block as a new session, so callers get a usable model even when
        // nothing is being edited.
        QTest::newRow("idle") << "idle" << true << 3 << ""
                              << "active" << false;
    }

    void editingModel()
    {
        QFETCH(QString, state);
        QFETCH(bool, withDefault);
        QFETCH(int, variant);
        QFETCH(QString, title);
        QFETCH(QString, color);
        QFETCH(bool, editedSession);
        if (!withDefault)
            m_recording->defaultCalendar.reset();
        CalendarStateManager& m = m_fixture->make();
        m.setState(stateNamed(state));
        // 600 is 10:00 and 660 is 11:00. The session and event in the table start at 09:00, so a
        // model that kept the item's own times would fail.
        m.setStartYLocation(600);
        m.setEndYLocation(660);
        // A day other than the item's: the edges were measured from the day shown, and are read there.
        const NewCalendarItemModel model = m.calendarStateToCalendarItemModel(local(12, 0).addDays(3));
        QCOMPARE(model.id, QStringLiteral("EDITING"));
        QCOMPARE(int(model.variant.index()), variant);
        const QDate day = shownDay.addDays(3);
        QCOMPARE(model.startDate, QDateTime(day, QTime(10, 0)));
        QCOMPARE(model.endDate, QDateTime(day, QTime(11, 0)));
        QVERIFY(model.isResizing);
        QVERIFY(model.notes.isEmpty() && model.meta.isEmpty());
        QCOMPARE(model.calendarHeight, m.CALENDAR_HEIGHT());
        QCOMPARE(model.title(), title);
        if (color == u"active")
            QCOMPARE(model.background(), m_fixture->theme->activeColor());
        else if (color == u"gray")
            QCOMPARE(model.background(), DSGray());
        else if (!color.isEmpty())
            QCOMPARE(model.background(), ui::NamedColor::fixed(QColor(color)));
        // The manager starts with no edited session, so a value here can come only from making the
        // model.
        QCOMPARE(m.currentEditedSessionStruct().has_value(), editedSession);
    }

private:
    // Members are destroyed in reverse order, which would take the gateway first; the explicit
    // resets in cleanup are what put the fixture first.
    std::unique_ptr<CalendarStateFixture> m_fixture;
    std::unique_ptr<RecordingCalendars> m_recording;
};

// Runs on a core application without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestCalendarEdits)
#include "test_calendaredits.moc"
