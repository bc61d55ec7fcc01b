#include "AppFixture.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/EventControllerRepositable.h"
#include "app/sync/types/EventSource.h"
#include "app/todo/ScratchpadViewModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// The scratchpad's notes over the real app (engine, timer service, store, event log) on virtual time.
class TestScratchpadViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void burstOfKeystrokesSendsOnceASecondAfterTheLast();
    void textEqualToTheEnginesIsNeverSent_data();
    void textEqualToTheEnginesIsNeverSent();
    void closingDuringTheWaitSendsAtOnceAndOnlyThen();
    void enginesChangesReplaceTheTextAndAreNotSentBack();
    void aPendingEditNeverReachesTheNextSession();
    void closingIntoTheReflectionKeepsTheLastWords();
    void refusedWithNothingRunningStoresAndShowsNothing();
    void valuesCurrentAtSetupTriggerNothing();
    void aTodoSessionKeepsItsNotes();
    void textIsSentAsTyped();
    void cleanStopsEverything();

private:
    App& app() { return *m_fixture->app; }
    SessionMachineService& engine() { return app().sessionMachine(); }
    void advance(std::chrono::milliseconds by) { m_fixture->scheduler->advance(by); }
    void startFocus();
    // The notes each status in the event log carries, oldest first.
    QStringList statusNotes();
    // Sets the engine's notes as another surface would.
    void setEngineNotes(const QString& notes);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<ScratchpadViewModel> m_model;
    std::unique_ptr<QSignalSpy> m_sent; // every change of the engine's notes
};

void TestScratchpadViewModel::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    m_model = std::make_unique<ScratchpadViewModel>(engine(), app().sessionTimerService(), *m_fixture->clock,
                                                    *m_fixture->scheduler);
    m_sent = std::make_unique<QSignalSpy>(&engine(), &SessionMachineService::formReflectNotesChanged);
}

void TestScratchpadViewModel::cleanup()
{
    m_sent.reset();
    m_model.reset();
    m_fixture.reset();
}

void TestScratchpadViewModel::startFocus()
{
    app().appState()->setShowReflectionOnTaskEnd(false);
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    advance(200ms);
    QVERIFY(engine().state() == SessionState::session);
    m_sent->clear();
}

QStringList TestScratchpadViewModel::statusNotes()
{
    auto read = app().eventControllerRepository()->getEventSources(QString());
    AppFixture::await(read);
    const EventControllerRepositable::EventLogRead events = read.result();
    if (!events)
        return {u"read failed"_qs};
    QStringList notes;
    for (const EventSource& event : *events) {
        if (const SessionStatusType* status = event.payload.sessionStatus())
            notes << status->payload().notes.value_or(u"(none)"_qs);
    }
    return notes;
}

void TestScratchpadViewModel::setEngineNotes(const QString& notes)
{
    UpdateActiveSessionParams payload;
    payload.notes = notes;
    QVERIFY(app().sessionTimerService().updateActiveSession(payload));
}

// Three keys within a second: one update, a second after the last, with all three; one status with them.
void TestScratchpadViewModel::burstOfKeystrokesSendsOnceASecondAfterTheLast()
{
    startFocus();
    m_model->setup();
    const QStringList before = statusNotes();
    m_model->setNotes(u"a"_qs);
    advance(300ms);
    m_model->setNotes(u"ab"_qs);
    advance(300ms);
    m_model->setNotes(u"abc"_qs);
    advance(999ms);
    QCOMPARE(m_sent->size(), 0);
    QCOMPARE(engine().formReflectNotes(), QString());
    advance(1ms);
    QCOMPARE(m_sent->size(), 1);
    QCOMPARE(engine().formReflectNotes(), u"abc"_qs);
    advance(5s);
    QCOMPARE(m_sent->size(), 1);
    const QStringList after = statusNotes();
    QCOMPARE(after.size(), before.size() + 1);
    QCOMPARE(after.count(u"abc"_qs), 1);
    QCOMPARE(after.last(), u"abc"_qs);
    // The session keeps its intention.
    QCOMPARE(engine().displayedMainTaskName(), u"Write"_qs);
}

void TestScratchpadViewModel::textEqualToTheEnginesIsNeverSent_data()
{
    QTest::addColumn<bool>("closeEarly");
    QTest::newRow("through the debounce") << false;
    QTest::newRow("on close") << true;
}

// Typed away and back to the engine's text: nothing is sent, neither a second later nor on close.
void TestScratchpadViewModel::textEqualToTheEnginesIsNeverSent()
{
    QFETCH(bool, closeEarly);
    startFocus();
    setEngineNotes(u"same"_qs);
    m_model->setup();
    m_sent->clear();
    const int statuses = int(statusNotes().size());
    m_model->setNotes(u"samex"_qs);
    m_model->setNotes(u"same"_qs);
    if (closeEarly) {
        advance(300ms);
        m_model->clean();
        m_model->persistNotesToStore();
    }
    advance(3s);
    QCOMPARE(m_sent->size(), 0);
    QCOMPARE(int(statusNotes().size()), statuses);
}

// Closed 300 ms after the last key: the text goes at once, and nothing follows when the second is up.
void TestScratchpadViewModel::closingDuringTheWaitSendsAtOnceAndOnlyThen()
{
    startFocus();
    m_model->setup();
    m_model->setNotes(u"draft"_qs);
    advance(300ms);
    m_model->clean();
    QCOMPARE(m_sent->size(), 0);
    m_model->persistNotesToStore();
    QCOMPARE(m_sent->size(), 1);
    QCOMPARE(engine().formReflectNotes(), u"draft"_qs);
    advance(3s);
    QCOMPARE(m_sent->size(), 1);
    QCOMPARE(statusNotes().count(u"draft"_qs), 1);
}

// Notes changed elsewhere replace the text and the editor's identity; passing through the debounce a second
// later they are not sent back. The same text again changes nothing.
void TestScratchpadViewModel::enginesChangesReplaceTheTextAndAreNotSentBack()
{
    startFocus();
    m_model->setup();
    QSignalSpy rerenders(m_model.get(), &ScratchpadViewModel::rerenderIdChanged);
    advance(2s);
    setEngineNotes(u"from the reflection"_qs);
    QCOMPARE(m_model->notes(), u"from the reflection"_qs);
    QCOMPARE(rerenders.size(), 1);
    QCOMPARE(m_model->rerenderId(), ScratchpadViewModel::timeText(*m_fixture->clock));
    const int statuses = int(statusNotes().size());
    advance(2s);
    QCOMPARE(m_sent->size(), 1);
    QCOMPARE(int(statusNotes().size()), statuses);
    setEngineNotes(u"from the reflection"_qs);
    QCOMPARE(rerenders.size(), 1);
}

// Typing in the last second of a focus that ends without a reflection, then a break: the break starts with
// empty notes and the typed text never lands in it.
void TestScratchpadViewModel::aPendingEditNeverReachesTheNextSession()
{
    startFocus();
    m_model->setup();
    m_model->setNotes(u"about the focus"_qs);
    advance(300ms);
    QVERIFY(app().sessionTimerService().startBreak());
    QVERIFY(engine().state() == SessionState::rest);
    QCOMPARE(engine().formReflectNotes(), QString());
    QCOMPARE(m_model->notes(), QString());
    advance(3s);
    m_model->clean();
    m_model->persistNotesToStore();
    QCOMPARE(engine().formReflectNotes(), QString());
    QVERIFY(!statusNotes().contains(u"about the focus"_qs));
}

// Finishing within a second of typing leads into the reflection, where the update is refused: closing the
// scratchpad then hands the text to the reflection, and the recorded session has it.
void TestScratchpadViewModel::closingIntoTheReflectionKeepsTheLastWords()
{
    startFocus();
    app().appState()->setShowReflectionOnTaskEnd(true);
    advance(10min);
    m_model->setup();
    m_model->setNotes(u"last words"_qs);
    advance(300ms);
    QVERIFY(app().sessionTimerService().stopWorking());
    QVERIFY(engine().state() == SessionState::session_reflect);
    m_model->clean();
    m_model->persistNotesToStore();
    QCOMPARE(engine().formReflectNotes(), u"last words"_qs);
    advance(2s);
    engine().event(SessionEvent::stopWorking({false}));
    QVERIFY(engine().state() == SessionState::idle);
    std::optional<SessionTaskViewStruct> recorded;
    QTRY_VERIFY((recorded = app().sessionTaskQueryService().getLastSession()));
    QCOMPARE(recorded->notes, u"last words"_qs);
}

// Nothing running: the refused update stores nothing, shows nothing, and the text stays in the model.
void TestScratchpadViewModel::refusedWithNothingRunningStoresAndShowsNothing()
{
    QVERIFY(engine().state() == SessionState::idle);
    m_model->setup();
    const QStringList statuses = statusNotes();
    m_model->setNotes(u"lost"_qs);
    advance(2s);
    m_model->clean();
    m_model->persistNotesToStore();
    QCOMPARE(m_sent->size(), 0);
    QCOMPARE(engine().formReflectNotes(), QString());
    QCOMPARE(statusNotes(), statuses);
    QCOMPARE(m_model->notes(), u"lost"_qs);
    QVERIFY(app().mainToastQueue().messages().isEmpty());
    QVERIFY(!app().appState()->alert());
    // The next setup brings the engine's notes back.
    m_model->setup();
    QCOMPARE(m_model->notes(), QString());
}

// setup() loads the engine's notes: no send and no rebuild follow from the values it found.
void TestScratchpadViewModel::valuesCurrentAtSetupTriggerNothing()
{
    startFocus();
    setEngineNotes(u"kept"_qs);
    m_sent->clear();
    QSignalSpy notes(m_model.get(), &ScratchpadViewModel::notesChanged);
    QSignalSpy rerenders(m_model.get(), &ScratchpadViewModel::rerenderIdChanged);
    m_model->setup();
    QCOMPARE(m_model->notes(), u"kept"_qs);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(rerenders.size(), 1);
    advance(3s);
    QCOMPARE(m_sent->size(), 0);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(rerenders.size(), 1);
}

// A session bound to a todo keeps what is typed, and stays bound to the todo.
void TestScratchpadViewModel::aTodoSessionKeepsItsNotes()
{
    TodoStruct todo;
    todo.id = u"t1"_qs;
    todo.title = u"Todo"_qs;
    InitFocusParams params;
    params.variant = todo;
    params.skipBreathe = true;
    engine().event(SessionEvent::initFocus(params));
    QVERIFY(engine().state() == SessionState::session);
    m_model->setup();
    m_model->setNotes(u"todo notes"_qs);
    advance(1s);
    QCOMPARE(engine().formReflectNotes(), u"todo notes"_qs);
    QVERIFY(std::dynamic_pointer_cast<const TodoActiveSession>(engine().activeSession()));
    QCOMPARE(statusNotes().last(), u"todo notes"_qs);
}

// No trimming and no limit: what is typed is sent and stored as it is.
void TestScratchpadViewModel::textIsSentAsTyped()
{
    startFocus();
    m_model->setup();
    const QString typed = u"  <b>'; DROP TABLE x; --\n\n\t"_qs + QString(20000, u'é') + u"  "_qs;
    m_model->setNotes(typed);
    advance(1s);
    QCOMPARE(engine().formReflectNotes(), typed);
    QCOMPARE(statusNotes().last(), typed);
}

// After clean() the engine's changes are not followed and edits are not sent.
void TestScratchpadViewModel::cleanStopsEverything()
{
    startFocus();
    m_model->setup();
    m_model->setNotes(u"pending"_qs);
    m_model->clean();
    QVERIFY(!m_model->isMirroring());
    advance(2s);
    QCOMPARE(m_sent->size(), 0);
    setEngineNotes(u"elsewhere"_qs);
    QCOMPARE(m_model->notes(), u"pending"_qs);
}

int main(int argc, char** argv)
{
    keptGuiApplication(argc, argv);
    TestScratchpadViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scratchpadviewmodel.moc"
