/*
 * Exercises a state machine and the service that runs it, with a lamp and a traffic light as small
 * machines. A command either stores a new state and yields effects or is refused; the service then
 * announces once and lists one task for each effect. Handlers run later from the event loop, so
 * the tests look at state and tasks right after a send, and at handled effects only after draining
 * events. The last tests cancel queued and running work by reset, by onDisappear and by destroying
 * the service.
 */
#include "app/model/statemachine/StateMachine.h"
#include "app/model/statemachine/StateMachineService.h"

#include <QCoreApplication>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace kairu;

namespace {

// A lamp: off, or on with a brightness and a label that stands in for private data.
struct LampCommand
{
    enum class Kind { switchOn, switchOff, blink, fade } kind;
    int brightness = 0;
    friend bool operator==(const LampCommand&, const LampCommand&) = default;
};

struct LampEffect
{
    QString name;
    friend bool operator==(const LampEffect&, const LampEffect&) = default;
};

// The lamp passes itself as the first template argument, so the base can work with the derived
// type and its throwingTransition.
class Lamp : public StateMachine<Lamp, LampCommand, LampEffect>
{
public:
    static Lamp off() { return Lamp(); }
    static Lamp on(int brightness, QString secret = {})
    {
        Lamp lamp;
        lamp.isOn = true;
        lamp.brightness = brightness;
        lamp.secret = std::move(secret);
        return lamp;
    }

    // The diagnostic line is built from this name. Brightness and secret stay out of it, and
    // anything added here would show up in the log.
    QString debugName() const { return isOn ? QStringLiteral("on") : QStringLiteral("off"); }

    // switchOn is accepted only when off, switchOff only when on; blink (when on) asks for two effects,
    // fade (when on) for one slow one.
    tl::expected<QList<LampEffect>, StateMachineError> throwingTransition(const LampCommand& command)
    {
        switch (command.kind) {
        case LampCommand::Kind::switchOn:
            // The refusal returns before anything is stored, so a rejected command leaves the lamp
            // as it was.
            if (isOn)
                return tl::unexpected(StateMachineError::invalidTransition);
            // The call stores the new state and returns the exit and entry effects. The lamp
            // defines none, so the joined list is just powerUp.
            return internalTransition(on(command.brightness)) + QList<LampEffect>{{"powerUp"}};
        case LampCommand::Kind::switchOff:
            if (!isOn)
                return tl::unexpected(StateMachineError::invalidTransition);
            return internalTransition(off());
        case LampCommand::Kind::blink:
            if (!isOn)
                return tl::unexpected(StateMachineError::invalidTransition);
            // The effects are returned without internalTransition, so the lamp keeps its state.
            return QList<LampEffect>{{"dim"}, {"brighten"}};
        case LampCommand::Kind::fade:
            if (!isOn)
                return tl::unexpected(StateMachineError::invalidTransition);
            return QList<LampEffect>{{"slow"}};
        }
        // Each kind returns inside the switch. This line covers a value outside the enum, for
        // which the function would otherwise end without a result.
        return tl::unexpected(StateMachineError::invalidTransition);
    }

    // Brightness and secret are compared too, so the tests notice changes that debugName does not
    // show.
    friend bool operator==(const Lamp&, const Lamp&) = default;

    bool isOn = false;
    int brightness = 0;
    QString secret;
};

// Red and green, each with an entry and an exit effect, to see the order `internalTransition` gives them.
class TrafficLight : public StateMachine<TrafficLight, bool, QString>
{
public:
    static TrafficLight light(bool isGreen)
    {
        TrafficLight light;
        light.green = isGreen;
        return light;
    }
    QString debugName() const { return green ? QStringLiteral("green") : QStringLiteral("red"); }
    // The answer is for the state passed in, not for the machine itself, because a change needs
    // the exit effect of the state being left and the entry effect of the one being entered. Entry
    // comes first in the pair, although exit comes first when the effects are listed.
    std::optional<EntryExit> entryExitState(const TrafficLight& state) const
    {
        return EntryExit{"enter " + state.debugName(), "leave " + state.debugName()};
    }
    tl::expected<QList<QString>, StateMachineError> throwingTransition(bool toGreen)
    {
        // No command is refused here. Asking for the colour already shown yields no effects.
        return internalTransition(light(toGreen));
    }
    friend bool operator==(const TrafficLight&, const TrafficLight&) = default;

    bool green = false;
};

// A machine that stops meeting the concept fails at compile time, before any test runs.
static_assert(StateMachineLike<Lamp> && StateMachineLike<TrafficLight>);

// The 7 comes back as Lamp::on(7) in the expected states, which shows that the brightness travels
// with the command.
const LampCommand switchOn{LampCommand::Kind::switchOn, 7};
const LampCommand switchOff{LampCommand::Kind::switchOff};
const LampCommand blink{LampCommand::Kind::blink};
const LampCommand fade{LampCommand::Kind::fade};

// Records each effect with the thread it ran on. Effects named "slow" stay in flight until the test
// finishes their promise.
class LampService : public StateMachineService<Lamp>
{
public:
    using StateMachineService::cancellables;
    using StateMachineService::setState;
    using StateMachineService::StateMachineService;

    QList<QString> handled;
    QList<QThread*> threads;
    // Holds the promise of the latest slow effect only. A second fade replaces it, so a test that
    // wants to finish the first one must keep its own copy.
    std::shared_ptr<QPromise<void>> slowWork;

protected:
    QFuture<void> effectHandler(const LampEffect& effect) override
    {
        handled.append(effect.name);
        threads.append(QThread::currentThread());
        if (effect.name == u"slow") {
            slowWork = std::make_shared<QPromise<void>>();
            // Started but not finished, the promise keeps its future running, and the service's
            // task with it.
            slowWork->start();
            return slowWork->future();
        }
        // Other effects are done as soon as they are recorded, so their tasks can be wound up in
        // the same drain.
        return QtFuture::makeReadyFuture();
    }
};

// Effects run from the event queue; this lets every queued one run.
void drainEvents()
{
    // One pass may not be enough, since running an effect can post further events, such as those
    // that wind up its task.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Collects the diagnostic lines of the machines, to count them and read what they reveal.
class StateLog
{
public:
    // The handler is replaced for as long as the object lives and put back by the destructor, even
    // when a failed QCOMPARE leaves the test early. Clearing the lines gives each log an empty
    // start.
    StateLog() : m_previous(qInstallMessageHandler(&StateLog::handle)) { s_lines.clear(); }
    ~StateLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Messages of other categories are neither kept nor passed on to the previous handler
        // while a log is alive.
        if (QByteArrayView(context.category) == "kairu.statemachine")
            s_lines.append(message);
    }
    // Static because Qt takes a plain function as handler, which has no object to write to. Two
    // logs alive at once would share these lines, so a test keeps only one.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

// Test data columns need these types known to Qt's meta-type system. The macro has to stand
// outside any namespace, hence its place after the closing brace.
Q_DECLARE_METATYPE(Lamp)
Q_DECLARE_METATYPE(LampCommand)
Q_DECLARE_METATYPE(QList<LampEffect>)

class TestStateMachine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorText();
    void transition_data();
    void transition();
    void internalTransitionStoresAndYieldsExitThenEntry();
    void constructingAnnouncesNothing();
    void sendAnnouncesOnceEvenWhenRejected_data();
    void sendAnnouncesOnceEvenWhenRejected();
    void diagnosticLineNamesTheCaseOnly();
    void effectsRunQueuedInOrderOnMainThread();
    void finishedTasksArePruned();
    void resetCancelsQueuedTasksAndSubscriptions();
    void resetCancelsWorkInFlight();
    void onDisappearResets();
    void destroyingRunnerWithPendingEffects();
};

void TestStateMachine::errorText()
{
    QCOMPARE(errorDescription(StateMachineError::invalidTransition), QStringLiteral("Invalid transition"));
}

void TestStateMachine::transition_data()
{
    QTest::addColumn<Lamp>("start");
    QTest::addColumn<LampCommand>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Lamp>("expected");
    QTest::addColumn<QList<LampEffect>>("effects");

    QTest::newRow("on from off") << Lamp::off() << switchOn << true << Lamp::on(7)
                                 << QList<LampEffect>{{"powerUp"}};
    QTest::newRow("off from on") << Lamp::on(3) << switchOff << true << Lamp::off() << QList<LampEffect>{};
    QTest::newRow("two effects") << Lamp::on(3) << blink << true << Lamp::on(3)
                                 << QList<LampEffect>{{"dim"}, {"brighten"}};
    // For a refused command the expected state is the starting one and the effect list is empty.
    QTest::newRow("on when on refused")
        << Lamp::on(3) << switchOn << false << Lamp::on(3) << QList<LampEffect>{};
    QTest::newRow("off when off refused")
        << Lamp::off() << switchOff << false << Lamp::off() << QList<LampEffect>{};
}

void TestStateMachine::transition()
{
    QFETCH(Lamp, start);
    QFETCH(LampCommand, command);
    QFETCH(bool, accepted);
    QFETCH(Lamp, expected);
    QFETCH(QList<LampEffect>, effects);

    // Asking never changes the machine, whatever the answer.
    Lamp lamp = start;
    QCOMPARE(lamp.isValidTransition(command), accepted);
    QCOMPARE(lamp, start);

    // A second copy takes the form that reports errors, so that lamp is still in its starting
    // state for the call to transition below.
    Lamp thrower = start;
    const auto result = thrower.throwingTransition(command);
    QCOMPARE(result.has_value(), accepted);
    if (!accepted) {
        QCOMPARE(result.error(), StateMachineError::invalidTransition);
        QCOMPARE(thrower, start);
    }

    // This form hides the error: a refused command just gives an empty list and an unchanged
    // state.
    QCOMPARE(lamp.transition(command), effects);
    QCOMPARE(lamp, expected);
}

void TestStateMachine::internalTransitionStoresAndYieldsExitThenEntry()
{
    // The lamp has no entry or exit effects, so the list is empty both when the state stays the
    // same and when it changes.
    Lamp plain = Lamp::off();
    QCOMPARE(plain.internalTransition(Lamp::off()), QList<LampEffect>{});
    QCOMPARE(plain.internalTransition(Lamp::on(2)), QList<LampEffect>{});
    QCOMPARE(plain, Lamp::on(2));

    TrafficLight light = TrafficLight::light(false);
    QCOMPARE(light.getEntryEffectByState(light), QList<QString>{"enter red"});
    QCOMPARE(light.getExitEffectByState(light), QList<QString>{"leave red"});
    // Red to red is no change, so neither effect is given. Only the step to green below leaves one
    // state and enters another.
    QCOMPARE(light.transition(false), QList<QString>{});
    QCOMPARE(light.transition(true), (QList<QString>{"leave red", "enter green"}));
    QVERIFY(light.green);
}

void TestStateMachine::constructingAnnouncesNothing()
{
    // The spy can only attach once the service exists. The log is opened first, so it also catches
    // a line written during construction.
    StateLog log;
    LampService service(Lamp::on(5));
    QSignalSpy spy(&service, &StateMachineServiceBase::stateChanged);
    QCOMPARE(service.state(), Lamp::on(5));
    QVERIFY(service.tasks().isEmpty());
    QCOMPARE(spy.count(), 0);
    QVERIFY(log.lines().isEmpty());
}

void TestStateMachine::sendAnnouncesOnceEvenWhenRejected_data()
{
    QTest::addColumn<Lamp>("start");
    QTest::addColumn<LampCommand>("command");
    QTest::addColumn<Lamp>("expected");
    QTest::addColumn<int>("taskCount");

    // The task count follows the effects: one for powerUp, none for a refusal, two for blink.
    QTest::newRow("accepted") << Lamp::off() << switchOn << Lamp::on(7) << 1;
    QTest::newRow("rejected") << Lamp::off() << switchOff << Lamp::off() << 0;
    QTest::newRow("two effects") << Lamp::on(1) << blink << Lamp::on(1) << 2;
}

void TestStateMachine::sendAnnouncesOnceEvenWhenRejected()
{
    QFETCH(Lamp, start);
    QFETCH(LampCommand, command);
    QFETCH(Lamp, expected);
    QFETCH(int, taskCount);

    LampService service(start);
    QSignalSpy spy(&service, &StateMachineServiceBase::stateChanged);
    StateLog log;
    service.send(command);
    QCOMPARE(service.state(), expected);
    // One signal and one line are expected in each row, also where the state did not change.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(log.lines(), QStringList{"STATE CHANGED " + expected.debugName()});
    QCOMPARE(service.tasks().size(), taskCount);
    QVERIFY(service.handled.isEmpty()); // started, not run: send never waits for a handler
    drainEvents();
}

void TestStateMachine::diagnosticLineNamesTheCaseOnly()
{
    LampService service(Lamp::off());
    StateLog log;
    // The state is set directly, without a command. Neither the brightness nor the label may
    // appear in the line.
    service.setState(Lamp::on(9, "token-abc123"));
    QCOMPARE(log.lines(), QStringList{"STATE CHANGED on"});
}

void TestStateMachine::effectsRunQueuedInOrderOnMainThread()
{
    LampService service(Lamp::off());
    // Collects the state as a listener reads it during the signal. The first entry must be "on",
    // not "off", so the new state has to be stored before it is announced.
    QList<QString> seenAtAnnouncement;
    connect(&service, &StateMachineServiceBase::stateChanged, this,
            [&] { seenAtAnnouncement.append(service.state().debugName()); });
    service.send(switchOn);
    service.send(blink);
    QVERIFY(service.handled.isEmpty());
    // One task comes from switching on and two from the blink.
    QCOMPARE(service.tasks().size(), 3);
    drainEvents();
    QCOMPARE(service.handled, (QList<QString>{"powerUp", "dim", "brighten"}));
    // One entry for each handled effect, all of them the application's own thread.
    QCOMPARE(service.threads, QList<QThread*>(3, QCoreApplication::instance()->thread()));
    QCOMPARE(seenAtAnnouncement, (QList<QString>{"on", "on"}));
}

void TestStateMachine::finishedTasksArePruned()
{
    LampService service(Lamp::on(1));
    for (int i = 0; i < 20; ++i)
        service.send(blink);
    // Twenty blinks with two effects each make 40 tasks. None is removed before the event loop
    // runs, and none may remain afterwards, or the list would grow with each send.
    QCOMPARE(service.tasks().size(), 40);
    drainEvents();
    QCOMPARE(service.handled.size(), 40);
    QVERIFY(service.tasks().isEmpty());
}

void TestStateMachine::resetCancelsQueuedTasksAndSubscriptions()
{
    LampService service(Lamp::on(1));
    QObject source;
    int heard = 0;
    // The subscription is handed to the service, so reset must cut it along with the tasks.
    service.cancellables().append(connect(&source, &QObject::objectNameChanged, &service, [&] { ++heard; }));

    service.send(blink);
    // The copies share their state with the service's futures, so a cancellation made by the
    // service can be read here.
    const QList<QFuture<void>> started = service.tasks();
    service.reset();
    // Cancelled, still listed until the event loop winds them up.
    QCOMPARE(service.tasks().size(), 2);
    for (const QFuture<void>& task : started)
        QVERIFY(task.isCanceled());
    // Sender and receiver live in one thread, so a connection still in place would have counted
    // this at once, without draining events.
    source.setObjectName("changed");
    QCOMPARE(heard, 0);

    drainEvents();
    QVERIFY(service.handled.isEmpty());
    QVERIFY(service.tasks().isEmpty());
    // Reset cancels work but leaves the machine in its state.
    QCOMPARE(service.state(), Lamp::on(1));

    // The runner keeps working after a reset.
    service.send(switchOff);
    // Reset left the lamp on, so this would be refused without the switchOff before it. Switching
    // off has no effect of its own, which is why only powerUp is recorded.
    service.send(switchOn);
    drainEvents();
    QCOMPARE(service.handled, QList<QString>{"powerUp"});
    QVERIFY(service.tasks().isEmpty());
}

void TestStateMachine::resetCancelsWorkInFlight()
{
    LampService service(Lamp::on(1));
    service.send(fade);
    drainEvents();
    QCOMPARE(service.handled, QList<QString>{"slow"});
    QCOMPARE(service.tasks().size(), 1); // a task lasts as long as its work
    // Kept here because the next fade puts its own promise into slowWork.
    const std::shared_ptr<QPromise<void>> first = service.slowWork;

    service.send(fade);
    drainEvents();
    // This finishes the second fade, as slowWork now holds its promise.
    service.slowWork->finish();
    drainEvents();
    QCOMPARE(service.tasks().size(), 1); // the finished one is gone, the first is still out

    service.reset();
    QVERIFY(first->isCanceled()); // the handler's own work hears about it
    drainEvents();
    QVERIFY(service.tasks().isEmpty());
    first->finish();
    drainEvents();
}

void TestStateMachine::onDisappearResets()
{
    LampService service(Lamp::on(1));
    // The two effects are still queued when onDisappear is called, and like after a reset they
    // must not reach the handler.
    service.send(blink);
    service.onDisappear();
    drainEvents();
    QVERIFY(service.handled.isEmpty());
    QVERIFY(service.tasks().isEmpty());
}

void TestStateMachine::destroyingRunnerWithPendingEffects()
{
    // Both are declared outside the block, so they outlive the service and can be examined after
    // its destruction.
    std::shared_ptr<QPromise<void>> work;
    QList<QFuture<void>> tasks;
    {
        LampService service(Lamp::on(1));
        service.send(fade);
        drainEvents();
        work = service.slowWork;
        service.send(blink); // queued, never run
        // Three tasks are listed: the fade whose work is still running and the two queued by the
        // blink.
        tasks = service.tasks();
    }
    drainEvents();
    QCOMPARE(tasks.size(), 3);
    // Destroying the service cancels queued and running tasks alike, and the check below expects
    // the same of the handler's own promise.
    for (const QFuture<void>& task : tasks)
        QVERIFY(task.isCanceled());
    QVERIFY(work->isCanceled());
    work->finish(); // ending the work after its runner has gone calls nothing back
    drainEvents();
}

// Creates a QCoreApplication without a GUI, which processing events and asking for the
// application's thread both need.
QTEST_GUILESS_MAIN(TestStateMachine)
#include "test_statemachine.moc"
