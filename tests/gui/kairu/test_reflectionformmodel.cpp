#include "AppFixture.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/main/DatePickerModel.h"
#include "app/main/ReflectionFormModel.h"
#include "app/model/todo/TodoStruct.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/todo/ReflectionViewModel.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The break command answered with a refusal, as an engine in another state would.
class RefusingTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    SessionCommandResult startSession(const StartSessionParams&) override { return refuse(); }
    SessionCommandResult startPreviousSession() override { return refuse(); }
    SessionCommandResult stopWorking(const StopWorkingParams&) override { return refuse(); }
    SessionCommandResult abandonSession() override { return refuse(); }
    SessionCommandResult incrementBy5() override { return refuse(); }
    SessionCommandResult decrementBy5() override { return refuse(); }
    SessionCommandResult repeatSession() override { return refuse(); }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override { return refuse(); }
    SessionCommandResult skipBreathe() override { return refuse(); }
    // Counts the attempt before refusing, so tests can see how often the form asked, by hand or
    // automatically.
    SessionCommandResult startBreak(const TakeRestParams&) override
    {
        ++breaks;
        return refuse();
    }
    SessionCommandResult togglePause() override { return refuse(); }
    int breaks = 0;

private:
    // The unexpected value makes the result an error, which is how callers learn that the command
    // was not carried out.
    static SessionCommandResult refuse() { return tl::unexpected(SessionTransitionError::general()); }
};

} // namespace

// The reflection form's rules over the real app (engine, timer service, store, event log) on virtual time.
class TestReflectionFormModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void appearsWithTheCountdownsStartNowAndTheDefaultMood();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row, with init and cleanup around each run.
    void preloadsOnlyPausesStrictlyInside_data();
    void preloadsOnlyPausesStrictlyInside();
    void pausesAroundTheBoundsBlockEverySubmit_data();
    void pausesAroundTheBoundsBlockEverySubmit();
    void submitRecordsTheEditedSession();
    void withoutARecordedEventItStartsABreak_data();
    void withoutARecordedEventItStartsABreak();
    void aRefusedBreakRecordsNothingAndRetries();
    void editsButTheMoodPostponeTheDeadline_data();
    void editsButTheMoodPostponeTheDeadline();
    void disappearingStopsWatching();
    void aTodoSessionKeepsItsNotes();
    void durationText_data();
    void durationText();

private:
    App& app() { return *m_fixture->app; }
    SessionMachineService& store() { return app().sessionMachine(); }
    SessionState state() { return store().state(); }
    // Moves virtual time forward and runs what falls due on the way, so a minute's deadline costs
    // no real waiting.
    void advance(std::chrono::milliseconds by) { m_fixture->scheduler->advance(by); }
    // Into the reflection: through a break asked for from a running session (the event is kept for the
    // submit), or straight (no event).
    void reflect(bool throughBreak);
    // Without an argument the form talks to the app's own timer service; passing one replaces just
    // that collaborator, while the engine and store stay real.
    ReflectionFormModel& make(SessionTimerServicable* timer = nullptr);
    QStringList formUsage() const;

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<DatePickerModel> m_dates;
    std::unique_ptr<ReflectionFormModel> m_form;
};

void TestReflectionFormModel::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // The date picker is the tests' own object, but it shares the app's clock and scheduler, so
    // its dates agree with the engine's.
    m_dates = std::make_unique<DatePickerModel>(*m_fixture->clock, *m_fixture->scheduler);
}

// Goes from user to used: the form was given references to the date picker and to parts of the
// app, so it goes first and the fixture last.
void TestReflectionFormModel::cleanup()
{
    m_form.reset();
    m_dates.reset();
    m_fixture.reset();
}

// Leaves the engine in the reflection about ten minutes into a session titled Write. The final
// check confirms that the event to replay exists exactly when the break route was taken. Failed
// checks here return to the test without stopping it.
void TestReflectionFormModel::reflect(bool throughBreak)
{
    // Ending a session must lead into the reflection for these tests, so the setting is switched
    // on before the session starts.
    app().appState()->setShowReflectionOnTaskEnd(true);
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    // The short step lets the start take effect before the ten minutes of work are counted.
    advance(200ms);
    advance(10min);
    if (throughBreak)
        QVERIFY(app().sessionTimerService().startBreak());
    else
        store().transition(SessionState::session_reflect);
    advance(200ms);
    QVERIFY(state() == SessionState::session_reflect);
    QCOMPARE(store().formReflectSubmitEvent().has_value(), throughBreak);
}

// Replaces any earlier form, so a returned reference is good until the next call or cleanup. The
// collaborators are given by position and must keep the order of the struct. The form is not made
// to appear here; tests do that once their setup is ready.
ReflectionFormModel& TestReflectionFormModel::make(SessionTimerServicable* timer)
{
    m_form = std::make_unique<ReflectionFormModel>(ReflectionFormModel::Collaborators{
        store(), app().countdownTimer(), *m_dates, app().reflectionViewModel(), *app().appState(),
        app().projectService(), timer ? *timer : app().sessionTimerService(), app().instr(),
        *m_fixture->clock});
    return *m_form;
}

// Collects the names of the usage events sent from the form's submit button, in recorded order.
// Events from other sources are skipped, so an engine's own break event does not count as the
// form's.
QStringList TestReflectionFormModel::formUsage() const
{
    QStringList sources;
    for (const auto& [event, properties] : m_fixture->usage->events) {
        if (properties.value(u"source"_qs) == u"ReflectionViewSubmitButton"_qs)
            sources << event;
    }
    return sources;
}

void TestReflectionFormModel::appearsWithTheCountdownsStartNowAndTheDefaultMood()
{
    reflect(true);
    app().appState()->setUserSelectedDefaultMood(SessionTaskType::endEarly);
    // Five seconds in the reflection separate the moment the session ended from the moment the
    // form appears, so the end date check shows that the form takes the current time.
    advance(5s);
    ReflectionFormModel& form = make();
    form.appear();
    const QDateTime now = m_fixture->clock->now();
    QCOMPARE(m_dates->startDate(), app().countdownTimer().startDate());
    QCOMPARE(m_dates->endDate(), now);
    QCOMPARE(toString(form.sessionTaskType()), toString(SessionTaskType::endEarly));
    ReflectionViewModel& model = app().reflectionViewModel();
    QVERIFY(model.isTimerRunning());
    // The automatic submit is due one minute after the form appears.
    QCOMPARE(model.autoSubmitAt(), now.addSecs(60));
}

void TestReflectionFormModel::preloadsOnlyPausesStrictlyInside_data()
{
    // Offsets in seconds from the session's start (first pair) and from its end (second pair).
    QTest::addColumn<qint64>("fromStart");
    QTest::addColumn<qint64>("fromEnd");
    QTest::addColumn<bool>("kept");
    // The pause starts one second after the session does and ends one second before now. The other
    // rows move an edge onto or over a bound, and touching it is enough to be dropped.
    QTest::newRow("inside") << qint64(1) << qint64(-1) << true;
    QTest::newRow("starts at the start") << qint64(0) << qint64(-1) << false;
    QTest::newRow("ends at the end") << qint64(1) << qint64(0) << false;
    QTest::newRow("crosses the start") << qint64(-1) << qint64(-1) << false;
    QTest::newRow("crosses the end") << qint64(1) << qint64(1) << false;
}

void TestReflectionFormModel::preloadsOnlyPausesStrictlyInside()
{
    QFETCH(qint64, fromStart);
    QFETCH(qint64, fromEnd);
    QFETCH(bool, kept);
    reflect(true);
    const QDateTime start = app().countdownTimer().startDate();
    // No time is advanced between this reading and the form's appearance, so this is also the end
    // that the form compares the pauses with.
    const QDateTime end = m_fixture->clock->now();
    const SessionMeta pause{SessionMetaType::PAUSE, start.addSecs(fromStart), end.addSecs(fromEnd)};
    // The pauses have to be in the session's meta before the form appears, because that is when
    // they are loaded.
    store().setMeta({pause});
    make().appear();
    const QList<ReflectionViewModel::Pause> expected =
        kept ? QList<ReflectionViewModel::Pause>{{pause.startDate, pause.endDate}}
             : QList<ReflectionViewModel::Pause>{};
    QCOMPARE(app().reflectionViewModel().pauses(), expected);
}

void TestReflectionFormModel::pausesAroundTheBoundsBlockEverySubmit_data()
{
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("endMs");
    QTest::addColumn<bool>("blocked");
    // Milliseconds from the start (first) and from the end (second).
    QTest::newRow("exactly at the start") << qint64(0) << qint64(-1000) << false;
    // The two bounds differ: the start has no tolerance, so a single millisecond early blocks,
    // while the end allows a whole second. An end 1000 ms late passes and one 1001 ms late blocks.
    QTest::newRow("a moment before the start") << qint64(-1) << qint64(-1000) << true;
    QTest::newRow("a second after the end") << qint64(1000) << qint64(1000) << false;
    QTest::newRow("past the second's grace") << qint64(1000) << qint64(1001) << true;
}

void TestReflectionFormModel::pausesAroundTheBoundsBlockEverySubmit()
{
    QFETCH(qint64, startMs);
    QFETCH(qint64, endMs);
    QFETCH(bool, blocked);
    reflect(true);
    ReflectionFormModel& form = make();
    form.appear();
    const QDateTime start = m_dates->startDate();
    const QDateTime end = m_dates->endDate();
    // Set after the form has appeared, so these pauses replace whatever was preloaded and bypass
    // the strict filter used there.
    app().reflectionViewModel().setPauses({{start.addMSecs(startMs), end.addMSecs(endMs)}});
    QCOMPARE(form.hasPauseOutsideBound(), blocked);
    form.handleSubmit();
    advance(200ms);
    // An accepted submit leaves the reflection and a blocked one stays in it, so the state
    // comparison covers both kinds of row.
    QCOMPARE(state() == SessionState::session_reflect, blocked);
    if (!blocked)
        return;
    // The refused submit must not have copied the pauses into the session's meta.
    QVERIFY(store().meta().isEmpty());
    // The automatic submit, once late, tries every second and changes nothing either.
    advance(65s);
    QVERIFY(state() == SessionState::session_reflect);
    // The deadline lies 60 seconds after the form appeared and more than 65 have passed, so this
    // confirms that automatic submits were due and still changed nothing.
    QVERIFY(app().reflectionViewModel().now() > app().reflectionViewModel().autoSubmitAt());
    QVERIFY(formUsage().isEmpty());
}

void TestReflectionFormModel::submitRecordsTheEditedSession()
{
    reflect(true);
    ReflectionFormModel& form = make();
    form.appear();
    // Moves both edges inward by a minute, so the recorded dates can be told from the engine's own
    // start and from the time of the submit.
    const QDateTime start = m_dates->startDate().addSecs(60);
    const QDateTime end = m_dates->endDate().addSecs(-60);
    m_dates->setStartDate(start);
    m_dates->setEndDate(end);
    // Whole seconds: pauses are stored to the second.
    const QDateTime pauseStart = QDateTime::fromSecsSinceEpoch(start.toSecsSinceEpoch() + 120, Qt::UTC);
    // The pause runs from about two to three minutes after the edited start, well inside the
    // shortened session, so it does not block the submit.
    const ReflectionViewModel::Pause pause{pauseStart, pauseStart.addSecs(60)};
    app().reflectionViewModel().setPauses({pause});
    // Fields left as nullopt keep their values, which is why the name is still Write below. The
    // angle brackets check that notes are stored as typed, not treated as markup.
    store().updateFreeActiveSession(
        {.name = std::nullopt, .project = std::nullopt, .notes = u"Learned <b>"_qs});
    form.setSessionTaskType(SessionTaskType::endEarly);
    form.handleSubmit();
    advance(200ms);
    // The submit replays the break that opened the reflection, so the engine ends up resting.
    QVERIFY2(state() == SessionState::rest, qPrintable(enumToString(state())));

    const std::optional<SessionTaskViewStruct> recorded = app().sessionTaskQueryService().getLastSession();
    QVERIFY(recorded);
    QCOMPARE(recorded->name, u"Write"_qs);
    QCOMPARE(recorded->notes, u"Learned <b>"_qs);
    QCOMPARE(recorded->startDate, start);
    QCOMPARE(recorded->endDate, end);
    QCOMPARE(toString(recorded->type), toString(SessionTaskType::endEarly));
    QCOMPARE(recorded->meta.size(), 1);
    QCOMPARE(recorded->meta.at(0).startDate, pause.first);
    QCOMPARE(recorded->meta.at(0).endDate, pause.second);
    // The replayed break is the engine's; the form counts none of its own.
    QVERIFY(formUsage().isEmpty());
}

void TestReflectionFormModel::withoutARecordedEventItStartsABreak_data()
{
    QTest::addColumn<bool>("accepted");
    // The mock stands for a service that says yes, while the refused row uses the app's real one.
    QTest::newRow("the break is taken") << true;
    QTest::newRow("the engine refuses it") << false;
}

void TestReflectionFormModel::withoutARecordedEventItStartsABreak()
{
    QFETCH(bool, accepted);
    reflect(false);
    MockSessionTimerService accepting;
    // The real service refuses a break while the reflection is open without a recorded event.
    ReflectionFormModel& form = make(accepted ? &accepting : nullptr);
    // The form has not appeared, so this also shows that a manual submit works without its timer
    // running.
    form.handleSubmit();
    advance(200ms);
    // The state holds in both rows: the mock accepts without moving the engine, and the real
    // service refuses. The usage event is what tells the rows apart, as it is sent only for an
    // accepted break.
    QVERIFY(state() == SessionState::session_reflect);
    QCOMPARE(formUsage(), accepted ? QStringList{u"TakeABreak"_qs} : QStringList{});
}

void TestReflectionFormModel::aRefusedBreakRecordsNothingAndRetries()
{
    reflect(false);
    RefusingTimerService refusing;
    ReflectionFormModel& form = make(&refusing);
    form.appear();
    form.handleSubmit();
    // The manual submit asks once, at second 0.
    QCOMPARE(refusing.breaks, 1);
    advance(60s);
    // At second 60 the deadline is reached but not passed, so no automatic attempt has been made
    // yet.
    QCOMPARE(refusing.breaks, 1);
    advance(1s);
    // Second 61 is the first one past the deadline and brings the second request. Three more
    // seconds bring three more, five in all by second 64, because a refusal leaves the form open
    // and trying.
    QCOMPARE(refusing.breaks, 2);
    advance(3s);
    QCOMPARE(refusing.breaks, 5);
    QVERIFY(state() == SessionState::session_reflect);
    QVERIFY(formUsage().isEmpty());
    QVERIFY(!app().sessionTaskQueryService().getLastSession());
}

// Each row names one edit and says whether it restarts the one-minute wait. The last two mood rows
// differ on purpose: changing the default in the app state postpones, picking a mood in the form
// does not.
void TestReflectionFormModel::editsButTheMoodPostponeTheDeadline_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("postpones");
    QTest::newRow("pauses") << u"pauses"_qs << true;
    QTest::newRow("start date") << u"start"_qs << true;
    QTest::newRow("end date") << u"end"_qs << true;
    QTest::newRow("notes") << u"notes"_qs << true;
    QTest::newRow("intention") << u"intention"_qs << true;
    QTest::newRow("default mood") << u"defaultMood"_qs << true;
    QTest::newRow("category") << u"category"_qs << true;
    QTest::newRow("picked mood") << u"mood"_qs << false;
}

void TestReflectionFormModel::editsButTheMoodPostponeTheDeadline()
{
    QFETCH(QString, edit);
    QFETCH(bool, postpones);
    reflect(true);
    ReflectionFormModel& form = make();
    form.appear();
    ReflectionViewModel& model = app().reflectionViewModel();
    const QDateTime first = model.autoSubmitAt();
    // Half the wait is used up first, so the outcomes differ: a postponed deadline lies 90 seconds
    // after the form appeared, an untouched one stays at 60.
    advance(30s);
    const QDateTime now = m_fixture->clock->now();
    // The category row sets the project that is already active, so choosing the same one again has
    // to count as an edit too. An unknown edit name would fall through to the picked mood.
    if (edit == u"pauses")
        model.setPauses({{m_dates->startDate().addSecs(5), m_dates->startDate().addSecs(10)}});
    else if (edit == u"start")
        m_dates->setStartDate(m_dates->startDate().addSecs(5));
    else if (edit == u"end")
        m_dates->setEndDate(m_dates->endDate().addSecs(-5));
    else if (edit == u"notes")
        store().updateFreeActiveSession({.name = std::nullopt, .project = std::nullopt, .notes = u"n"_qs});
    else if (edit == u"intention")
        store().updateFreeActiveSession({.name = u"Read"_qs, .project = std::nullopt, .notes = std::nullopt});
    else if (edit == u"defaultMood")
        app().appState()->setUserSelectedDefaultMood(SessionTaskType::fullFocus);
    else if (edit == u"category")
        app().projectService().setActiveProject(app().projectService().activeProject());
    else
        form.setSessionTaskType(SessionTaskType::fullFocus);
    // Postponing gives a full minute from the edit, not an extra minute on top of the old
    // deadline.
    QCOMPARE(model.autoSubmitAt(), postpones ? now.addSecs(60) : first);
}

void TestReflectionFormModel::disappearingStopsWatching()
{
    reflect(true);
    ReflectionFormModel& form = make();
    form.appear();
    form.disappear();
    ReflectionViewModel& model = app().reflectionViewModel();
    QVERIFY(!model.isTimerRunning());
    const QDateTime deadline = model.autoSubmitAt();
    // Time moves on before the edit; otherwise a deadline restarted by it could equal the old one
    // and the check would prove nothing.
    advance(5s);
    // A notes edit postpones the deadline while the form is shown, so an unchanged value means
    // that the form has stopped listening.
    store().updateFreeActiveSession({.name = std::nullopt, .project = std::nullopt, .notes = u"n"_qs});
    QCOMPARE(model.autoSubmitAt(), deadline);
}

void TestReflectionFormModel::aTodoSessionKeepsItsNotes()
{
    app().appState()->setShowReflectionOnTaskEnd(true);
    TodoStruct todo;
    todo.title = u"Todo"_qs;
    InitFocusParams params;
    params.variant = todo;
    params.skipBreathe = true;
    store().event(SessionEvent::initFocus(params));
    advance(10min);
    QVERIFY(app().sessionTimerService().startBreak());
    advance(200ms);
    QVERIFY(state() == SessionState::session_reflect);
    ReflectionFormModel& form = make();
    form.appear();
    store().updateFreeActiveSession({.name = u"Ignored"_qs, .project = std::nullopt, .notes = u"Kept"_qs});
    QCOMPARE(store().formReflectNotes(), u"Kept"_qs);
    form.handleSubmit();
    advance(200ms);
    QVERIFY(state() == SessionState::rest);
    const std::optional<SessionTaskViewStruct> recorded = app().sessionTaskQueryService().getLastSession();
    QVERIFY(recorded);
    QCOMPARE(recorded->name, u"Todo"_qs);
    QCOMPARE(recorded->notes, u"Kept"_qs);
}

void TestReflectionFormModel::durationText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<double>("pauseBuffer");
    QTest::addColumn<QString>("text");
    QTest::newRow("no pause") << qint64(25 * 60) << 0.0 << u"25min "_qs;
    // 65 minutes and 59 seconds give 1h 5min: the leftover seconds are cut off, not rounded up.
    // Without pauses the text keeps its trailing space.
    QTest::newRow("seconds ignored") << qint64(65 * 60 + 59) << 0.0 << u"1h 5min "_qs;
    // The pause buffer is in seconds, so 180 reads as 3min. The 25 minutes are shown in full, with
    // the pauses beside them rather than subtracted.
    QTest::newRow("with pauses") << qint64(25 * 60) << 180.0 << u"25min — 3min pauses"_qs;
}

void TestReflectionFormModel::durationText()
{
    QFETCH(qint64, seconds);
    QFETCH(double, pauseBuffer);
    QFETCH(QString, text);
    reflect(true);
    ReflectionFormModel& form = make();
    form.appear();
    // Set after the form has appeared, since appearing fills in the dates and would overwrite the
    // duration.
    m_dates->setHourMinDuration(DatePickerModel::totalSecondToTimeTuple(seconds));
    app().countdownTimer().setPauseBuffer(pauseBuffer);
    QCOMPARE(form.durationText(), text);
}

int main(int argc, char** argv)
{
    // The application must exist before the test object runs, as the fixture's app and the form
    // work with Qt's event handling.
    keptGuiApplication(argc, argv);
    TestReflectionFormModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reflectionformmodel.moc"
