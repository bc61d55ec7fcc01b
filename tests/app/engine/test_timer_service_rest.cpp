/*
 * Checks the order in which SessionTimerServiceWithRESTApi works: a sync, the command, a second
 * sync, the snapshot, then the answer. The test doubles append to one shared log, so comparing
 * that list shows both which steps ran and in what order. Answers are futures that finish through
 * the Qt event loop, so the tests pump events until a step or a result arrives. Further tests
 * cover a refused command, syncs held open by hand, a service destroyed during a sync and a call
 * from another thread.
 */
#include "RunningStateFixture.h"

#include "app/engine/services/SessionTimerServiceWithRESTApi.h"
#include "app/sync/types/KairuSyncable.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <thread>

using namespace kairu;
using kairu::test::RunningStateFixture;

namespace {

// Notes each command in the shared log and answers what it was told to.
class LoggingTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;

    // Keeps a reference to the log, not a copy, so the list must outlive this object.
    explicit LoggingTimerService(QStringList& log) : m_log(log) {}

    SessionCommandResult startSession(const StartSessionParams&) override { return note("startSession"); }
    SessionCommandResult startPreviousSession() override { return note("startPreviousSession"); }
    SessionCommandResult stopWorking(const StopWorkingParams&) override { return note("stopWorking"); }
    SessionCommandResult abandonSession() override { return note("abandonSession"); }
    SessionCommandResult incrementBy5() override { return note("incrementBy5"); }
    SessionCommandResult decrementBy5() override { return note("decrementBy5"); }
    SessionCommandResult repeatSession() override { return note("repeatSession"); }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override
    {
        return note("updateActiveSession");
    }
    SessionCommandResult skipBreathe() override { return note("skipBreathe"); }
    SessionCommandResult startBreak(const TakeRestParams&) override { return note("startBreak"); }
    SessionCommandResult togglePause() override { return note("togglePause"); }

    // Returned by whichever command runs. Left as constructed it holds a value and so means
    // success; a test assigns an unexpected error to have commands refused.
    SessionCommandResult answer;
    // Optional hook that runs inside the command, letting a test change the machine or note the
    // thread at that moment.
    std::function<void()> onCommand;

private:
    // Logs first, then runs the hook, then copies the answer, so a hook sees its command already
    // in the log and may still change what is returned.
    SessionCommandResult note(const char* command)
    {
        m_log << QString::fromLatin1(command);
        if (onCommand)
            onCommand();
        return answer;
    }

    QStringList& m_log;
};

// A sync whose exchanges finish only when the test says so.
class ManualKairuSync final : public KairuSyncable
{
public:
    explicit ManualKairuSync(QStringList& log) : m_log(log) {}
    // Each call queues its own started promise, so the returned future stays unfinished until
    // finishNext reaches it.
    QFuture<void> syncWithServer() override
    {
        m_log << QStringLiteral("sync");
        pending.append(std::make_shared<QPromise<void>>());
        pending.last()->start();
        return pending.last()->future();
    }
    void finishNext()
    {
        // Takes the oldest sync, so the list must not be empty. The promise leaves the list before
        // it finishes, because finishing may run a continuation that calls syncWithServer and
        // appends the next one; the local pointer keeps it alive meanwhile.
        std::shared_ptr<QPromise<void>> next = pending.takeFirst();
        next->finish();
    }

    QList<std::shared_ptr<QPromise<void>>> pending;

private:
    QStringList& m_log;
};

// Turns a command name into the matching call with default parameters. The names must equal the
// strings LoggingTimerService logs, since the tests compare the log with the same name.
QFuture<SessionCommandResult> run(AsyncSessionTimerServicable& service, const QString& command)
{
    if (command == "startSession")
        return service.startSession(StartSessionParams{});
    if (command == "startPreviousSession")
        return service.startPreviousSession();
    if (command == "stopWorking")
        return service.stopWorking(StopWorkingParams{});
    if (command == "abandonSession")
        return service.abandonSession();
    if (command == "incrementBy5")
        return service.incrementBy5();
    if (command == "decrementBy5")
        return service.decrementBy5();
    if (command == "repeatSession")
        return service.repeatSession();
    if (command == "updateActiveSession")
        return service.updateActiveSession(UpdateActiveSessionParams{});
    if (command == "skipBreathe")
        return service.skipBreathe();
    if (command == "startBreak")
        return service.startBreak(TakeRestParams{});
    if (command == "togglePause")
        return service.togglePause();
    // Ends the program on a misspelt name, so no return value is needed after it.
    qFatal("unknown command");
}

void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Objects released with deleteLater are normally freed by a running event loop. There is none
    // here, so their deletion events are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pumps events on the calling thread until the future finishes. There is no time limit, so use it
// only where queued events can finish the future; a sync still held by ManualKairuSync would keep
// it looping.
QFuture<SessionCommandResult> waitFor(QFuture<SessionCommandResult> future)
{
    while (!future.isFinished())
        processEvents();
    return future;
}

// The wrapper over a logging command service, a recording sync and a real snapshot manager whose writes
// note "snapshot" in the same log.
struct Fixture
{
    Fixture()
    {
        // A widget reload stands for a snapshot write in the log, which places the write in order
        // among the syncs and commands.
        snapshots.widgets->onReload = [this] { log << QStringLiteral("snapshot"); };
        sync->onSync = [this] { log << QStringLiteral("sync"); };
    }

    RunningStateFixture snapshots;
    // Must come before commands, which takes a reference to it while being initialised.
    QStringList log;
    std::shared_ptr<LoggingTimerService> commands = std::make_shared<LoggingTimerService>(log);
    std::shared_ptr<RecordingKairuSync> sync = std::make_shared<RecordingKairuSync>();
    // Declared last because it is built from the three members above it that it uses, and so it is
    // also destroyed first.
    SessionTimerServiceWithRESTApi service{commands, snapshots.manager, sync};
};

// The source of the data rows. A command added here also needs a branch in run, or its row ends in
// qFatal.
const QStringList allCommands{"startSession", "startPreviousSession", "stopWorking",   "abandonSession",
                              "incrementBy5", "decrementBy5",         "repeatSession", "updateActiveSession",
                              "skipBreathe",  "startBreak",           "togglePause"};

} // namespace

class TestTimerServiceRest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void syncCommandSyncSnapshot_data();
    void syncCommandSyncSnapshot();
    void refusedCommandStopsAfterTheFirstSync_data();
    void refusedCommandStopsAfterTheFirstSync();
    void eachStepWaitsForTheSyncBeforeIt();
    void snapshotShowsTheNewStateAtOnce();
    void serviceGoneWhileSyncingCancelsTheAnswer();
    void callsFromAnotherThreadRunOnTheGuiThread();
};

void TestTimerServiceRest::syncCommandSyncSnapshot_data()
{
    QTest::addColumn<QString>("command");
    for (const QString& command : allCommands)
        QTest::newRow(qPrintable(command)) << command;
}

void TestTimerServiceRest::syncCommandSyncSnapshot()
{
    QFETCH(QString, command);
    Fixture f;

    const QFuture<SessionCommandResult> answer = waitFor(run(f.service, command));

    QVERIFY(answer.result().has_value());
    // For togglePause, for example, the log must read sync, togglePause, sync, snapshot. A
    // missing, repeated or swapped step fails the comparison.
    QCOMPARE(f.log, (QStringList{"sync", command, "sync", "snapshot"}));
}

void TestTimerServiceRest::refusedCommandStopsAfterTheFirstSync_data()
{
    syncCommandSyncSnapshot_data();
}

void TestTimerServiceRest::refusedCommandStopsAfterTheFirstSync()
{
    QFETCH(QString, command);
    Fixture f;
    // The same error is compared with the answer below, which shows that the wrapper passes a
    // refusal on unchanged.
    const SessionTransitionError refusal = SessionTransitionError::message(
        LocalizedKey{QStringLiteral("$invalid_action_current_status %1"), {QStringLiteral("Break")}});
    f.commands->answer = tl::unexpected(refusal);

    const QFuture<SessionCommandResult> answer = waitFor(run(f.service, command));

    QVERIFY(!answer.result().has_value());
    QVERIFY(answer.result().error() == refusal);
    // A refusal changes nothing worth sending or storing, so neither the second sync nor the
    // snapshot may follow.
    QCOMPARE(f.log, (QStringList{"sync", command}));
    QCOMPARE(f.sync->syncCount, 1);
    // No stored entry at all, which also rules out a write that skipped the widget reload and so
    // left no trace in the log.
    QVERIFY(!f.snapshots.suite->dataForKey(QStringLiteral("RunningSession")).has_value());
}

void TestTimerServiceRest::eachStepWaitsForTheSyncBeforeIt()
{
    RunningStateFixture snapshots;
    QStringList log;
    snapshots.widgets->onReload = [&] { log << QStringLiteral("snapshot"); };
    auto commands = std::make_shared<LoggingTimerService>(log);
    auto sync = std::make_shared<ManualKairuSync>(log);
    SessionTimerServiceWithRESTApi service(commands, snapshots.manager, sync);

    const QFuture<SessionCommandResult> answer = service.togglePause();
    // Gives the wrapper a chance to run ahead. With the first sync still open, the command must
    // not appear in the log.
    processEvents();
    QCOMPARE(log, (QStringList{"sync"}));

    // Finishing the first sync releases the command and opens the second sync, which now holds
    // back both the snapshot and the answer.
    sync->finishNext();
    processEvents();
    QCOMPARE(log, (QStringList{"sync", "togglePause", "sync"}));
    QVERIFY(!answer.isFinished());

    sync->finishNext();
    waitFor(answer);
    QCOMPARE(log, (QStringList{"sync", "togglePause", "sync", "snapshot"}));
    QVERIFY(answer.result().has_value());
}

void TestTimerServiceRest::snapshotShowsTheNewStateAtOnce()
{
    Fixture f;
    // Changes the machine during the command, so the snapshot can show session_end only if it is
    // taken after the command ran.
    f.commands->onCommand = [&] { f.snapshots.machine.setState(SessionState::session_end); };

    QVERIFY(waitFor(f.service.stopWorking(StopWorkingParams{})).result().has_value());

    // No virtual time passed: the write was the wrapper's own, not the debounced one.
    QVERIFY(f.snapshots.stored().state == RunningSessionModelState::session_end);
}

void TestTimerServiceRest::serviceGoneWhileSyncingCancelsTheAnswer()
{
    RunningStateFixture snapshots;
    QStringList log;
    auto commands = std::make_shared<LoggingTimerService>(log);
    auto sync = std::make_shared<ManualKairuSync>(log);
    auto service = std::make_unique<SessionTimerServiceWithRESTApi>(commands, snapshots.manager, sync);

    QFuture<SessionCommandResult> answer = service->abandonSession();
    // Destroys the service while its first sync is still open. The sync itself lives on through
    // the test's own pointer and can still be finished.
    service.reset();
    sync->finishNext();
    processEvents();

    // The answer must end as cancelled, so that a caller waiting on it is released, and the
    // command must not run after its service is gone.
    QVERIFY(answer.isFinished());
    QVERIFY(answer.isCanceled());
    QCOMPARE(log, (QStringList{"sync"}));
}

void TestTimerServiceRest::callsFromAnotherThreadRunOnTheGuiThread()
{
    Fixture f;
    Qt::HANDLE commandThread = nullptr;
    f.commands->onCommand = [&] { commandThread = QThread::currentThreadId(); };

    QFuture<SessionCommandResult> answer;
    // Joining the thread makes it certain that answer has been assigned before this thread reads
    // it.
    std::thread caller([&] { answer = f.service.incrementBy5(); });
    caller.join();
    // The call has returned but its work is only queued: this thread has not processed events yet,
    // so not even the first sync has begun.
    QVERIFY(f.log.isEmpty());

    // Pumping events here runs the queued work on this thread, which the recorded thread id then
    // confirms.
    QVERIFY(waitFor(answer).result().has_value());
    QCOMPARE(commandThread, QThread::currentThreadId());
    QCOMPARE(f.log, (QStringList{"sync", "incrementBy5", "sync", "snapshot"}));
}

QTEST_GUILESS_MAIN(TestTimerServiceRest)
#include "test_timer_service_rest.moc"
