// The block menus' logic without widgets: which entries they list, when the header scrolls, the category an
// event's calendar names, what a start asks of the timer, what the add form is proposed, and what each action
// hands on and whether the menu closes.
#include "CalendarCategories.h"
#include "app/calendar/CalendarContextMenuActions.h"
#include "app/calendar/SessionContextMenuActions.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/SheetType.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskManager.h"
#include "app/sync/types/EventDispatchable.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// Lets addColumn and QFETCH carry these types through QVariant. The macro has to stand outside any
// namespace, hence the full names, and before the first use.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::SessionTaskType)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using Action = ContextMenuEntry::Action;
using Variant = ContextMenuEntry::Variant;

// The fixed moment everything here is dated from: the event, the session record and the start of
// the fixture's clock. No test reads the real time.
const QDateTime nine(QDate(2025, 3, 10), QTime(9, 0));

// A timed event lasts 50 minutes. An all-day one runs to nine the next day, so a duration wrongly
// taken from it would be 24 hours and stand out against the expected 25 minutes. The calendar's
// title is what the category is matched by.
EventCalendarDomain userEvent(const QString& calendarTitle, bool writable, bool allDay = false)
{
    EventCalendarDomain e;
    e.id = QStringLiteral("E-1");
    e.title = QStringLiteral("Design review");
    e.notes = QStringLiteral("Bring the drafts");
    e.startDate = nine;
    e.endDate = allDay ? nine.addDays(1) : nine.addSecs(50 * 60);
    e.isAllDay = allDay;
    e.calendar.id = QStringLiteral("acct/work");
    e.calendar.title = calendarTitle;
    e.calendar.allowContentModifications = writable;
    return e;
}

SessionTaskStruct sessionRecord(SessionTaskType type, const QString& notes = {})
{
    // Filled by position, so a field added or moved in SessionTaskStruct shifts these values. The
    // category is writingId for every record, which lets startParameters expect the same one for a
    // session as for the event.
    return SessionTaskStruct{QStringLiteral("S-1"),
                             QStringLiteral("Write chapter 3"),
                             notes,
                             nine,
                             nine.addSecs(50 * 60),
                             type,
                             writingId,
                             {}};
}

// Gives the order and number of entries in one comparison; icons, variants and actions are checked
// apart from it.
QStringList titles(const QList<ContextMenuEntry>& entries)
{
    QStringList out;
    for (const ContextMenuEntry& entry : entries)
        out << entry.title;
    return out;
}

// Accepts or refuses every start, as the engine would in a state that allows it or not.
class ScriptedTimer final : public SessionTimerServicable
{
public:
    // Notes the call before deciding, so a refused start is recorded too and a test can tell
    // "asked and refused" from "never asked".
    SessionCommandResult startSession(const StartSessionParams& params) override
    {
        starts.append(params);
        if (refuse)
            return tl::unexpected(SessionTransitionError::general());
        return {};
    }
    // The remaining commands succeed and leave no trace, so a menu action that called one of them
    // by mistake would not be noticed by these tests.
    SessionCommandResult startPreviousSession() override { return {}; }
    SessionCommandResult stopWorking(const StopWorkingParams&) override { return {}; }
    SessionCommandResult abandonSession() override { return {}; }
    SessionCommandResult incrementBy5() override { return {}; }
    SessionCommandResult decrementBy5() override { return {}; }
    SessionCommandResult repeatSession() override { return {}; }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override { return {}; }
    SessionCommandResult skipBreathe() override { return {}; }
    SessionCommandResult startBreak(const TakeRestParams&) override { return {}; }
    SessionCommandResult togglePause() override { return {}; }

    bool refuse = false;
    QList<StartSessionParams> starts;
};

// The gateway with or without access and with or without the event, noting what it is asked.
class MenuCalendars final : public NullCalendarManager
{
public:
    // Answers with the id it was asked for, so what ends up in edited shows which event the menu
    // looked up. Without hasEvent it acts as if the event had been deleted since the menu opened.
    std::optional<CalendarEvent> getEKEventById(const QString& id) const override
    {
        if (!hasEvent)
            return std::nullopt;
        CalendarEvent live;
        live.eventIdentifier = id;
        return live;
    }
    void showEditCalendarModal(const CalendarEvent& event) override { edited.append(event.eventIdentifier); }
    // Records the request without looking at access or at the calendar's rights, so whatever
    // filtering the menu did itself would show as a missing id.
    void deleteCalendar(const CalendarContextMenuModel& model) override { deleted.append(model.id()); }

    bool hasEvent = true;
    QStringList edited;
    QStringList deleted;
};

} // namespace

class TestContextMenuActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, and for a data-driven
    // one around every row, so rows do not see each other's changes.
    void init();
    void cleanup();

    void calendarEntries_data();
    void calendarEntries();
    void sessionEntries_data();
    void sessionEntries();
    void headerScrolls_data();
    void headerScrolls();
    void categoryOfTheEventsCalendar_data();
    void categoryOfTheEventsCalendar();
    void startParameters_data();
    void startParameters();
    void proposedRecord_data();
    void proposedRecord();
    void startRecordsOnlyWhatHappened_data();
    void startRecordsOnlyWhatHappened();
    void editWaitsForAccessAndTheEvent_data();
    void editWaitsForAccessAndTheEvent();
    void deleteGoesThroughTheGatewayAndCloses();
    void sessionEditAndDeleteThroughTheManager();

private:
    // The menus act on the members themselves, which is why a test can read m_timer.starts,
    // m_instr.events or the app state after an action.
    ContextMenuServices services();
    CalendarContextMenuActions calendarMenu(const EventCalendarDomain& e);
    SessionContextMenuActions sessionMenu(const SessionTaskStruct& task, UsageInstrumentation::Source source);

    // Declared in the order they depend on each other: the machine uses the app fixture's clock
    // and scheduler, and the manager uses the state and the category service.
    std::unique_ptr<CalendarCategories> m_categories;
    std::unique_ptr<AppStateFixture> m_app;
    std::unique_ptr<FakeSessionMachine> m_machine;
    ScriptedTimer m_timer;
    RecordingInstrumentation m_instr;
    RecordingEventDispatcher m_events;
    std::unique_ptr<SessionTaskManager> m_manager;
    MenuCalendars m_calendars;
};

// Builds the world for one row from the bottom up: categories, app state, timer machine,
// recorders, and last the manager that is given most of them.
void TestContextMenuActions::init()
{
    m_categories = std::make_unique<CalendarCategories>();
    m_app = std::make_unique<AppStateFixture>(nine);
    AppState& state = m_app->make();
    m_machine = std::make_unique<FakeSessionMachine>(m_app->clock, m_app->scheduler);
    // The default session length. It shows up as 25 * 60 seconds in startParameters and as the 25
    // minutes before now in proposedRecord.
    m_machine->sessionDurationMinutes = 25;
    // A new object drops the recorded starts and also sets refuse back to false.
    m_timer = ScriptedTimer();
    m_instr = RecordingInstrumentation();
    m_events.events.clear();
    // The access status is not touched here, so a test whose result depends on it has to set it
    // first, as the edit and delete tests do.
    m_calendars.hasEvent = true;
    m_calendars.edited.clear();
    m_calendars.deleted.clear();
    // The app state is passed twice because it fills two of the manager's parameters.
    m_manager = std::make_unique<SessionTaskManager>(m_events, state, m_instr, *m_categories->service, state);
}

void TestContextMenuActions::cleanup()
{
    // Reverse order of init(): the manager was given the state and the category service, and the
    // machine the app fixture's clock and scheduler, so each goes before what it was built on.
    m_manager.reset();
    m_machine.reset();
    m_app.reset();
    m_categories.reset();
}

ContextMenuServices TestContextMenuActions::services()
{
    // Filled by position, so the order has to follow the members of ContextMenuServices.
    return {*m_machine, *m_app->appState, *m_categories->service, m_instr, m_timer, *m_manager, m_app->clock};
}

CalendarContextMenuActions TestContextMenuActions::calendarMenu(const EventCalendarDomain& e)
{
    const CalendarContextMenuModel model{e, ComponentPosition::GlobalPage};
    // Puts the model into the app state as if the menu were open. Only then does an empty model
    // after an action prove that the action closed the menu.
    m_app->appState->setCalendarContextModel(model);
    return CalendarContextMenuActions(services(), m_calendars, model);
}

SessionContextMenuActions TestContextMenuActions::sessionMenu(const SessionTaskStruct& task,
                                                              UsageInstrumentation::Source source)
{
    const SessionContextMenuModel model{ComponentPosition::GlobalPage, task, source};
    // Opens the session menu in the same way. The source travels in the model and is what a
    // successful start later reports.
    m_app->appState->setSessionContextModel(model);
    return SessionContextMenuActions(services(), model);
}

void TestContextMenuActions::calendarEntries_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QStringList>("expected");
    // These titles are compared as raw keys. Only the session menu's start entry is already
    // localized in its title, because it carries the task's name.
    const QString start = QStringLiteral("$start_session");
    const QString add = QStringLiteral("$add_calendar_event_to_session");
    const QString edit = QStringLiteral("$edit_calendar_event");
    const QString del = QStringLiteral("$delete_calendar_event");
    // Two independent rules make up the rows. The start entry appears in idle, rest and rest_end;
    // edit and delete appear when the calendar is writable. Adding to a session is offered in all
    // of them.
    QTest::newRow("idle, writable") << SessionState::idle << true << QStringList{start, add, edit, del};
    QTest::newRow("idle, read-only") << SessionState::idle << false << QStringList{start, add};
    QTest::newRow("rest") << SessionState::rest << true << QStringList{start, add, edit, del};
    QTest::newRow("rest_end") << SessionState::rest_end << false << QStringList{start, add};
    QTest::newRow("session") << SessionState::session << true << QStringList{add, edit, del};
    QTest::newRow("session_paused") << SessionState::session_paused << false << QStringList{add};
    // A session that has run out still counts as a session here, so no start is offered, unlike
    // after the end of a rest.
    QTest::newRow("session_end") << SessionState::session_end << true << QStringList{add, edit, del};
}

void TestContextMenuActions::calendarEntries()
{
    QFETCH(SessionState, state);
    QFETCH(bool, writable);
    QFETCH(QStringList, expected);
    const QList<ContextMenuEntry> entries =
        CalendarContextMenuActions::entries(userEvent(QStringLiteral("Work"), writable), state);
    QCOMPARE(titles(entries), expected);
    // Icons, variants and actions follow the title.
    const QMap<QString, ContextMenuEntry> all{
        {QStringLiteral("$start_session"),
         {QStringLiteral("$start_session"), QStringLiteral("play"), Variant::Default, Action::startSession}},
        {QStringLiteral("$add_calendar_event_to_session"),
         {QStringLiteral("$add_calendar_event_to_session"), QStringLiteral("plus-square"), Variant::Default,
          Action::addSessionFromCalendarData}},
        {QStringLiteral("$edit_calendar_event"),
         {QStringLiteral("$edit_calendar_event"), QStringLiteral("edit"), Variant::Default, Action::edit}},
        {QStringLiteral("$delete_calendar_event"),
         {QStringLiteral("$delete_calendar_event"), QStringLiteral("trash"), Variant::Danger,
          Action::delete_}},
    };
    // value() gives a default entry for a title missing from the map, so an unexpected title fails
    // here instead of being skipped. The message names the entry at fault.
    for (const ContextMenuEntry& entry : entries)
        QVERIFY2(entry == all.value(entry.title), qPrintable(entry.title));
}

void TestContextMenuActions::sessionEntries_data()
{
    QTest::addColumn<SessionTaskType>("type");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QStringList>("expected");
    // Expected as the localized text, a colon and the task's name, so the entry reads as starting
    // that very task again.
    const QString start =
        localizedString(QStringLiteral("$start_session")) + QStringLiteral(": Write chapter 3");
    const QStringList session{QStringLiteral("$edit_session"), QStringLiteral("$delete_session")};
    const QStringList rest{QStringLiteral("$edit_break"), QStringLiteral("$delete_break")};
    QTest::newRow("focus, idle") << SessionTaskType::fullFocus << SessionState::idle
                                 << QStringList{start} + session;
    QTest::newRow("focus, rest") << SessionTaskType::fullFocus << SessionState::rest
                                 << QStringList{start} + session;
    QTest::newRow("focus, rest_end") << SessionTaskType::fullFocus << SessionState::rest_end
                                     << QStringList{start} + session;
    QTest::newRow("focus, session") << SessionTaskType::fullFocus << SessionState::session << session;
    QTest::newRow("focus, session_paused")
        << SessionTaskType::fullFocus << SessionState::session_paused << session;
    QTest::newRow("focus, session_end") << SessionTaskType::fullFocus << SessionState::session_end << session;
    QTest::newRow("partial, idle") << SessionTaskType::partialFocus << SessionState::idle
                                   << QStringList{start} + session;
    QTest::newRow("ended early, idle")
        << SessionTaskType::endEarly << SessionState::idle << QStringList{start} + session;
    // A pause is worded as a session and can be started. Only the rest type gets the break
    // wording.
    QTest::newRow("pause, idle") << SessionTaskType::pause << SessionState::idle
                                 << QStringList{start} + session;
    // A break has no start entry even when idle, where each of the other types has one.
    QTest::newRow("break, idle") << SessionTaskType::rest << SessionState::idle << rest;
    QTest::newRow("break, session") << SessionTaskType::rest << SessionState::session << rest;
}

void TestContextMenuActions::sessionEntries()
{
    QFETCH(SessionTaskType, type);
    QFETCH(SessionState, state);
    QFETCH(QStringList, expected);
    const QList<ContextMenuEntry> entries = SessionContextMenuActions::entries(sessionRecord(type), state);
    QCOMPARE(titles(entries), expected);
    // Edit and delete are the last two entries, so this is 1 with a start entry in front and 0
    // without. The comparison above returns on a mismatch, so the indexes below exist whenever
    // they are reached.
    const int offset = entries.size() - 2;
    if (offset == 1) {
        QCOMPARE(entries[0].systemImage, QStringLiteral("play"));
        QVERIFY(entries[0].action == Action::startSession);
    }
    QCOMPARE(entries[offset].systemImage, QStringLiteral("edit"));
    QVERIFY(entries[offset].variant == Variant::Default && entries[offset].action == Action::edit);
    QCOMPARE(entries[offset + 1].systemImage, QStringLiteral("trash"));
    QVERIFY(entries[offset + 1].variant == Variant::Danger && entries[offset + 1].action == Action::delete_);
    // The hidden keys' names follow the same wording.
    QCOMPARE(SessionContextMenuActions::editTitle(sessionRecord(type)), entries[offset].title);
    QCOMPARE(SessionContextMenuActions::deleteTitle(sessionRecord(type)), entries[offset + 1].title);
}

void TestContextMenuActions::headerScrolls_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("event");
    QTest::addColumn<bool>("session");
    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units, one character
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("300") << QString(300, u'a') << false << false;
    // The limit is passed at 301, not reached at 300, and for plain text both menus agree on it.
    QTest::newRow("301") << QString(301, u'a') << true << true;
    // 300 faces are 600 UTF-16 units, so QString::size() would already make this scroll. The flags
    // below rule out counting code points as well: 300 of them are 600 code points and 1200 units.
    // What counts is the character as the reader sees it.
    QTest::newRow("300 faces") << face.repeated(300) << false << false;
    QTest::newRow("301 faces") << face.repeated(301) << true << true;
    // A flag is two code points that read as one character.
    QTest::newRow("300 flags") << QStringLiteral("\U0001F1E9\U0001F1EA").repeated(300) << false << false;
    // Here the two menus differ: a line break makes a session's header scroll however short the
    // notes are, while an event's header goes by length alone.
    QTest::newRow("a line break") << QStringLiteral("one\ntwo") << false << true;
    QTest::newRow("a carriage return") << QStringLiteral("one\rtwo") << false << true;
}

void TestContextMenuActions::headerScrolls()
{
    QFETCH(QString, notes);
    QFETCH(bool, event);
    QFETCH(bool, session);
    EventCalendarDomain e = userEvent(QStringLiteral("Work"), true);
    e.notes = notes;
    QCOMPARE(CalendarContextMenuActions::headerScrolls(e), event);
    QCOMPARE(SessionContextMenuActions::headerScrolls(sessionRecord(SessionTaskType::fullFocus, notes)),
             session);
}

void TestContextMenuActions::categoryOfTheEventsCalendar_data()
{
    QTest::addColumn<QString>("calendarTitle");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same title") << QStringLiteral("Writing") << writingId;
    // Spaces, tabs and line ends around the title are dropped and case is ignored before
    // comparing. Whitespace inside the title is kept, so "Wri ting" finds nothing.
    QTest::newRow("other case, spaces around") << QStringLiteral("  wRITING \n") << writingId;
    QTest::newRow("tab and case") << QStringLiteral("\tREADING") << readingId;
    QTest::newRow("none") << QStringLiteral("Family") << QString();
    QTest::newRow("inner space differs") << QStringLiteral("Wri ting") << QString();
}

void TestContextMenuActions::categoryOfTheEventsCalendar()
{
    QFETCH(QString, calendarTitle);
    QFETCH(QString, expected);
    const EventCalendarDomain e = userEvent(calendarTitle, true);
    const std::optional<Project> matched =
        CalendarContextMenuActions::matchedProject(e, *m_categories->service);
    // No match is written as an empty string in the table, which lets one column serve the
    // optional project and the plain id of the proposal.
    QCOMPARE(matched ? matched->id : QString(), expected);
    // Both the start and the proposal carry it, or nothing.
    const StartSessionParams params = CalendarContextMenuActions::startSessionParams(e, matched, 25, false);
    QCOMPARE(params.projectId.value_or(QString()), expected);
    // value_or alone cannot tell a missing id from one that is present but empty. With no match
    // the start must carry no id at all, while the proposal below carries an empty one.
    QCOMPARE(params.projectId.has_value(), !expected.isEmpty());
    QCOMPARE(CalendarContextMenuActions::proposedRecord(e, matched, 25, nine).projectId, expected);
}

void TestContextMenuActions::startParameters_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<bool>("useCalendarDuration");
    QTest::addColumn<std::optional<qint64>>("duration");
    // 50 minutes are 3000 seconds: the event's own length is used when the setting is on.
    QTest::newRow("50-minute event, setting on") << false << false << true << std::optional<qint64>(3000);
    QTest::newRow("50-minute event, setting off") << false << false << false << std::optional<qint64>();
    // An all-day event has no useful length, so the machine's 25 minutes stand in for it, but only
    // with the setting on. With it off no duration is handed on, as for a timed event.
    QTest::newRow("all-day event, setting on") << false << true << true << std::optional<qint64>(25 * 60);
    QTest::newRow("all-day event, setting off") << false << true << false << std::optional<qint64>();
    // The setting concerns events only; a session's 50 minutes are not taken over even when it is
    // on.
    QTest::newRow("50-minute session, setting on") << true << false << true << std::optional<qint64>();
}

void TestContextMenuActions::startParameters()
{
    QFETCH(bool, session);
    QFETCH(bool, allDay);
    QFETCH(bool, useCalendarDuration);
    QFETCH(std::optional<qint64>, duration);
    // Set before the menu action runs, since the duration depends on it.
    m_app->appState->setUseCalendarDurationWhenStartingSessionFromCalendar(useCalendarDuration);
    // The calendar is named like the category Writing, so the event resolves to writingId and one
    // expectation covers both menus.
    EventCalendarDomain e = userEvent(QStringLiteral("Writing"), true, allDay);
    const SessionTaskStruct task = sessionRecord(SessionTaskType::fullFocus);
    if (session)
        sessionMenu(task, UsageInstrumentation::Source::SessionCalendar).startSession();
    else
        calendarMenu(e).startSession();
    QCOMPARE(m_timer.starts.size(), 1);
    const StartSessionParams& params = m_timer.starts[0];
    QVERIFY(params.variant == StartSessionParams::Variant::free);
    QCOMPARE(params.title, std::optional(session ? task.name : e.title));
    QCOMPARE(params.projectId, std::optional(writingId));
    // Fields the menu has nothing to say about stay unset instead of being sent as empty values.
    QVERIFY(!params.projectName && !params.notes && !params.skipBreathe);
    QCOMPARE(params.durationSecond, duration);
}

void TestContextMenuActions::proposedRecord_data()
{
    QTest::addColumn<bool>("allDay");
    QTest::newRow("timed") << false;
    QTest::newRow("all-day") << true;
}

void TestContextMenuActions::proposedRecord()
{
    QFETCH(bool, allDay);
    // Two days, three hours and 17 seconds after the event began, so its own times and the present
    // cannot be confused. The odd seconds show that the proposal is not rounded: an all-day event
    // gives 11:35:17 to 12:00:17.
    const QDateTime now = nine.addDays(2).addSecs(3 * 3600 + 17);
    // The clock moves after init() has built everything, so the action has to read the time when
    // it runs and not keep an earlier one.
    m_app->clock.set(now);
    // The event is read-only on purpose: proposing a session from it changes nothing in the
    // calendar, so it has to work all the same.
    const EventCalendarDomain e = userEvent(QStringLiteral("Reading"), false, allDay);
    calendarMenu(e).addSessionFromCalendarData();
    const auto& sheet = m_app->appState->sheet();
    QVERIFY(sheet);
    const auto* payload = sheet->payload<SheetType::AddSessionManually>();
    // The payload is a pointer and its initial data optional; both are checked before the proposal
    // is read from them.
    QVERIFY(payload && payload->initialData);
    QVERIFY(payload->formSource == AddSessionFormSource::calendar);
    const SessionTaskStruct& proposal = *payload->initialData;
    QCOMPARE(proposal.startDate, allDay ? now.addSecs(-25 * 60) : e.startDate);
    QCOMPARE(proposal.endDate, allDay ? now : e.endDate);
    // An empty id marks it as not yet a stored record.
    QVERIFY(proposal.id.isEmpty() && proposal.meta.isEmpty());
    QVERIFY(proposal.type == SessionTaskType::fullFocus);
    QCOMPARE(proposal.name, e.title);
    QCOMPARE(proposal.notes, e.notes);
    QCOMPARE(proposal.projectId, readingId);
    QVERIFY(!m_app->appState->calendarContextModel());
    QVERIFY(m_events.events.isEmpty()); // only a proposal: nothing stored
}

void TestContextMenuActions::startRecordsOnlyWhatHappened_data()
{
    QTest::addColumn<int>("menu"); // 0 the event's, 1 and 2 a session's from the calendar or recent notes
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("source");
    QTest::newRow("event, started") << 0 << false << QStringLiteral("UserCalendar");
    QTest::newRow("event, refused") << 0 << true << QString();
    QTest::newRow("calendar session, started") << 1 << false << QStringLiteral("SessionCalendar");
    QTest::newRow("recent note, started") << 2 << false << QStringLiteral("RecentNotes");
    QTest::newRow("recent note, refused") << 2 << true << QString();
}

void TestContextMenuActions::startRecordsOnlyWhatHappened()
{
    QFETCH(int, menu);
    QFETCH(bool, refuse);
    QFETCH(QString, source);
    // Set before the menu is used; the next row's init() clears it again.
    m_timer.refuse = refuse;
    if (menu == 0) {
        calendarMenu(userEvent(QStringLiteral("Work"), true)).startSession();
    } else {
        sessionMenu(sessionRecord(SessionTaskType::fullFocus),
                    menu == 1 ? UsageInstrumentation::Source::SessionCalendar
                              : UsageInstrumentation::Source::RecentNotes)
            .startSession();
    }
    // The timer is asked exactly once either way; a refusal does not lead to a second try.
    QCOMPARE(m_timer.starts.size(), 1);
    if (refuse) {
        // A refused start must not be counted as one, so the event may only be recorded after the
        // timer has accepted.
        QVERIFY(m_instr.events.isEmpty());
    } else {
        QCOMPARE(m_instr.events.size(), 1);
        QVERIFY(m_instr.events[0].first == UsageInstrumentation::EventName::StartSession);
        // Compares the whole map, so an additional property would fail as well as a wrong source.
        QCOMPARE(m_instr.events[0].second, (QVariantMap{{QStringLiteral("source"), source}}));
    }
    // The menu closes after a refusal too, and without an alert or sheet. Just one of the two
    // models was set by the row; checking both also shows that the other was not opened.
    QVERIFY(!m_app->appState->calendarContextModel());
    QVERIFY(!m_app->appState->sessionContextModel());
    QVERIFY(!m_app->appState->alert() && !m_app->appState->sheet());
}

void TestContextMenuActions::editWaitsForAccessAndTheEvent_data()
{
    QTest::addColumn<bool>("access");
    QTest::addColumn<bool>("hasEvent");
    QTest::newRow("access, event there") << true << true;
    QTest::newRow("no access") << false << true;
    QTest::newRow("event gone") << true << false;
}

void TestContextMenuActions::editWaitsForAccessAndTheEvent()
{
    QFETCH(bool, access);
    QFETCH(bool, hasEvent);
    // Denied access is tried with the event still there, and the missing event with full access,
    // so each condition is shown to be enough on its own to hold the edit back.
    m_calendars.setAuthorizationStatus(access ? CalendarAuthorizationStatus::fullAccess
                                              : CalendarAuthorizationStatus::denied);
    m_calendars.hasEvent = hasEvent;
    calendarMenu(userEvent(QStringLiteral("Work"), true)).editCalendarEvent();
    const bool opens = access && hasEvent;
    QCOMPARE(m_calendars.edited, opens ? QStringList{QStringLiteral("E-1")} : QStringList{});
    // When nothing can be opened the menu stays, unlike after a refused start, where it closes.
    QCOMPARE(m_app->appState->calendarContextModel().has_value(), !opens);
}

void TestContextMenuActions::deleteGoesThroughTheGatewayAndCloses()
{
    // Whatever the calendar allows or the access: the gateway decides, the menu closes.
    m_calendars.setAuthorizationStatus(CalendarAuthorizationStatus::denied);
    // Goes through run() instead of calling the method directly, so the mapping from action to
    // method is tested too. The event is read-only and access is denied, and the request must
    // still reach the gateway.
    calendarMenu(userEvent(QStringLiteral("Work"), false)).run(Action::delete_);
    QCOMPARE(m_calendars.deleted, QStringList{QStringLiteral("E-1")});
    QVERIFY(!m_app->appState->calendarContextModel());
}

void TestContextMenuActions::sessionEditAndDeleteThroughTheManager()
{
    const SessionTaskStruct task = sessionRecord(SessionTaskType::rest);
    // Here the session menu's mapping is tested. Editing replaces the menu with a sheet that holds
    // the same task.
    sessionMenu(task, UsageInstrumentation::Source::SessionCalendar).run(Action::edit);
    QVERIFY(!m_app->appState->sessionContextModel());
    QVERIFY(m_app->appState->sheet());
    QCOMPARE(m_app->appState->sheet()->payload<SheetType::EditSession>()->task.id, task.id);

    // Opens the menu anew, which sets the model again. Without that, the check for a closed menu
    // would pass on the first action's result.
    sessionMenu(task, UsageInstrumentation::Source::SessionCalendar).run(Action::delete_);
    QVERIFY(!m_app->appState->sessionContextModel());
    QVERIFY(m_app->appState->alert());
    // Deleting only raises the question. No event may be dispatched at this point, which the last
    // check makes sure of for both actions.
    QCOMPARE(m_app->appState->alert()->kind(), AlertType::Kind::deleteItem);
    QVERIFY(m_events.events.isEmpty()); // nothing goes before the user confirms
}

KAIRU_CALENDAR_TEST_MAIN(TestContextMenuActions)
#include "test_contextmenuactions.moc"
