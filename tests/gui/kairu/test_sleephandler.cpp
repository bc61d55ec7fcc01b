/*
 * Runs MacOSOnSleepHandler on an app fixture with a fake sleep source, so that sleeps and wakes
 * are plain calls and the answers can be counted. A typical test sets the app state's sleep
 * variant, launches the handler, raises a sleep and then lets the event loop run, because the
 * reaction comes later than the call. The outcome is read from the session machine's state, the
 * websocket's status signal, the fixture's trace and the workspace events. One test stands apart
 * and checks NulliOSDistractionBlockerManager without the handler.
 */
#include "AppFixture.h"
#include "FakeSleepSource.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerServiceWithRESTApi.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/MacOSOnSleepHandler.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "app/shell/types/iOSDistractionBlockerManagable.h"
#include "app/sync/WebsocketManager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// QTest::addColumn and QFETCH find their types through the meta-type system, so both enums of the
// reaction table are declared here. The macro specialises a template of the global namespace and
// has to stand outside any other.
Q_DECLARE_METATYPE(kairu::WhenMacGoesToSleepVariant)
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// A QCOMPARE that fails in a helper leaves only the helper: the failure is recorded, but the
// calling test runs on.
void startFocus(App& app)
{
    InitFocusParams params;
    params.variant = InitFocusParams::Free{u"Write"_qs, std::nullopt, std::nullopt};
    // With this set the machine is expected to be in session as soon as event() returns, with no
    // turn of the event loop between.
    params.skipBreathe = true;
    app.sessionMachine().event(SessionEvent::initFocus(params));
    QCOMPARE(toString(app.sessionMachine().state()), toString(SessionState::session));
}

} // namespace

class TestSleepHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The source is a plain member that lives through all tests, so its count and flag are put
        // back by hand. Otherwise the first sleep of a later row would bring allowed to 2 and not
        // to 1.
        m_source.allowed = 0;
        m_source.started = false;
        // With a server, the channel is ready after the migration, so a disconnect shows.
        m_fixture = std::make_unique<AppFixture>(QUrl(u"http://127.0.0.1:9"_qs));
        m_fixture->start();
        m_fixture->settle();
        // Built last, because it is given references into the fixture's app.
        m_handler = std::make_unique<MacOSOnSleepHandler>(
            *app().appState(), app().sessionMachine(), app().sessionTimerServiceWithRESTApi(),
            app().websocketManager(), app().instr(), m_source, *m_fixture->workspaceEvents);
    }

    void cleanup()
    {
        // The handler goes before the app it refers to. A test may have dropped it already;
        // reset() on an empty pointer does nothing.
        m_handler.reset();
        m_fixture.reset();
    }

    // The reaction per setting, with and without a session running; the sleep waits for it either way.
    void reaction_data()
    {
        QTest::addColumn<WhenMacGoesToSleepVariant>("variant");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("disconnects");
        QTest::addColumn<QString>("event");
        QTest::addColumn<SessionState>("stateAfter");
        using V = WhenMacGoesToSleepVariant;
        using S = SessionState;
        QTest::newRow("nothing, running") << V::DoNothing << true << false << QString() << S::session;
        // In the two idle rows the state stays idle and no event is recorded, yet the channel
        // still disconnects. The row with DoNothing is the one that leaves the channel alone.
        QTest::newRow("abandon, idle: refused") << V::AbandonSession << false << true << QString() << S::idle;
        QTest::newRow("abandon, running")
            << V::AbandonSession << true << true << u"AbandonSession"_qs << S::idle;
        QTest::newRow("finish, idle: refused") << V::FinishSession << false << true << QString() << S::idle;
        // No reflection is offered, although the setting asks for one.
        QTest::newRow("finish, running") << V::FinishSession << true << true << u"StopWorking"_qs << S::idle;
    }

    void reaction()
    {
        QFETCH(WhenMacGoesToSleepVariant, variant);
        QFETCH(bool, running);
        QFETCH(bool, disconnects);
        QFETCH(QString, event);
        QFETCH(SessionState, stateAfter);
        app().appState()->setWhenMacGoesToSleepVariant(variant);
        app().appState()->setShowReflectionOnTaskEnd(true);
        if (running)
            startFocus(app());
        m_handler->applicationDidFinishLaunching();
        QVERIFY(m_source.started);
        // The spy is made and the trace emptied after the session start and the launch, so only
        // what the sleep causes is counted.
        QSignalSpy channel(&app().websocketManager(), &WebsocketManager::statusChanged);
        m_fixture->trace.calls.clear();

        m_source.sleep();
        QCOMPARE(m_source.allowed, 0); // answered later, on the event loop
        // This runs the event loop until the count is 1 or the time is up. The checks below don't
        // wait again, so the whole reaction has to be done by the time the sleep is allowed.
        QTRY_COMPARE(m_source.allowed, 1);

        // The disconnect and the dropped socket each announce "disconnected".
        QCOMPARE(channel.count(), disconnects ? 2 : 0);
        if (disconnects)
            QVERIFY(app().websocketManager().status() == WebsocketManagerStatus::disconnected());
        QCOMPARE(toString(app().sessionMachine().state()), toString(stateAfter));
        // Keeps entries with a capital right after the colon: "usage:StopWorking" stays, one such
        // as "usage:other" would go. Comparing the whole list also catches an event sent twice.
        const QStringList usage = m_fixture->trace.calls.filter(QRegularExpression(u"^usage:[A-Z]"_qs));
        QCOMPARE(usage, event.isEmpty() ? QStringList() : QStringList{u"usage:"_qs + event});
        if (!event.isEmpty())
            QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(), u"MacOSGoesToSleep"_qs);
    }

    // The setting is read at each sleep, not at launch.
    void settingReadAtEachSleep()
    {
        m_handler->applicationDidFinishLaunching();
        startFocus(app());
        app().appState()->setWhenMacGoesToSleepVariant(WhenMacGoesToSleepVariant::DoNothing);
        m_source.sleep();
        QTRY_COMPARE(m_source.allowed, 1);
        QCOMPARE(toString(app().sessionMachine().state()), toString(SessionState::session));

        // A variant remembered from the first sleep would still be DoNothing and would leave the
        // session running.
        app().appState()->setWhenMacGoesToSleepVariant(WhenMacGoesToSleepVariant::AbandonSession);
        m_source.sleep();
        // The count runs on over both sleeps, so 2 means that the second was answered once.
        QTRY_COMPARE(m_source.allowed, 2);
        QCOMPARE(toString(app().sessionMachine().state()), toString(SessionState::idle));
    }

    // The wake reaches the app's day check; after the forwarded termination nothing is heard any more.
    void wakeAndTermination()
    {
        QSignalSpy woke(m_fixture->workspaceEvents.get(), &WorkspaceEvents::didWake);
        m_source.wake();
        QCOMPARE(woke.count(), 0); // not watching before the launch
        m_handler->applicationDidFinishLaunching();
        m_source.wake();
        QCOMPARE(woke.count(), 1);

        m_handler->applicationWillTerminate();
        QVERIFY(!m_source.started);
        // A setting that acts is chosen on purpose: were the sleep still heard, the session would
        // end in idle. With DoNothing the last check could not tell the difference.
        app().appState()->setWhenMacGoesToSleepVariant(WhenMacGoesToSleepVariant::AbandonSession);
        startFocus(app());
        m_source.sleep();
        m_source.wake();
        // Gives a queued reaction its turn. Without it the checks below could pass just because
        // nothing had run yet.
        QCoreApplication::processEvents();
        QCOMPARE(woke.count(), 1);
        QCOMPARE(toString(app().sessionMachine().state()), toString(SessionState::session));
    }

    // A sleep whose handler is gone before its turn changes nothing.
    void handlerGoneBeforeItsTurn()
    {
        app().appState()->setWhenMacGoesToSleepVariant(WhenMacGoesToSleepVariant::AbandonSession);
        startFocus(app());
        m_handler->applicationDidFinishLaunching();
        m_source.sleep();
        // The sleep is raised but the event loop has had no turn since, so the reaction is still
        // pending when its handler is destroyed.
        m_handler.reset();
        QCoreApplication::processEvents();
        QCOMPARE(toString(app().sessionMachine().state()), toString(SessionState::session));
    }

    void phoneBlockerKeepsItsPermission_data()
    {
        QTest::addColumn<bool>("approved");
        QTest::newRow("not approved") << false;
        QTest::newRow("approved") << true;
    }

    void phoneBlockerKeepsItsPermission()
    {
        QFETCH(bool, approved);
        NulliOSDistractionBlockerManager blocker(approved);
        auto asked = blocker.askForPermission();
        // The answer is there when the call returns, without the event loop.
        QVERIFY(asked.isFinished());
        blocker.forceReinvalidate();
        QCOMPARE(blocker.isApproved(), approved);
    }

private:
    App& app() { return *m_fixture->app; }

    // Members are destroyed in reverse order, so the handler goes first, then the source, then the
    // fixture. Keep the handler last.
    std::unique_ptr<AppFixture> m_fixture;
    FakeSleepSource m_source;
    std::unique_ptr<MacOSOnSleepHandler> m_handler;
};

int main(int argc, char** argv)
{
    // The event loop calls and the QTRY waits need an application object, so it is made before the
    // tests run.
    keptApplication(argc, argv);
    TestSleepHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sleephandler.moc"
