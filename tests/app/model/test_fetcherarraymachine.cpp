/*
 * Tests a list-fetching state machine at two levels. Table rows hand one command to a bare machine
 * and compare whether it was accepted, the state it ends in and the effects it asks for. The
 * runner tests then carry out those effects against an in-memory list, whose answers return to the
 * machine as feedback commands. One update or delete thus runs request, effect, feedback, fetch
 * effect, feedback, and a test has to pump the event loop before it looks at the outcome.
 */
#include "app/model/statemachine/FetchArrayViewState.h"
#include "app/model/statemachine/FetcherArrayMachine.h"
#include "app/model/statemachine/StateMachineService.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;

// Items are names, updates carry a number, deletes a name.
using Machine = FetcherArrayMachine<QString, int, QString>;
using Command = Machine::Command;
using Input = Machine::Input;
using Feedback = Machine::Feedback;
using Effect = Machine::Effect;
using ViewState = FetchArrayViewState<QString, int, QString>;

// QVariant has to hold these types before addColumn and QFETCH can use them. The macro is given
// the aliases because a template argument list such as <QString, int, QString> contains commas,
// which the preprocessor would read as separate macro arguments.
Q_DECLARE_METATYPE(Machine)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(QList<Effect>)
Q_DECLARE_METATYPE(ViewState)

namespace {

const QStringList someList{"a", "b"};

Command fetchRequest()
{
    return Command::input(Input::FETCH_REQUEST());
}
Command updateRequest(int u)
{
    return Command::input(Input::UPDATE_REQUEST(u));
}
Command deleteRequest(const QString& v)
{
    return Command::input(Input::DELETE_REQUEST(v));
}
Command feedback(Feedback f)
{
    return Command::feedback(std::move(f));
}

// A runner over an in-memory "server": fetches answer at once with the server's list, updates append
// their number, deletes remove a name; `failNext` makes the next call fail with that key.
class FakeServerRunner : public StateMachineService<Machine>
{
public:
    using StateMachineService::StateMachineService;

    QStringList server;
    // A one-shot setting: the next effect of whatever kind takes the key and leaves this empty
    // again.
    QString failNext;
    // Grows by one snapshot per stateChanged signal once subscribe() has run; tests clear it to
    // look at one request alone.
    QList<ViewState> viewStates;

    // Call this before the first send(), as signals emitted earlier are not recorded. The lambda
    // reads state() while the signal is being delivered, so each snapshot shows the state as it
    // was at that signal and not the final one.
    void subscribe()
    {
        cancellables().append(QObject::connect(this, &StateMachineServiceBase::stateChanged, this,
                                               [this] { viewStates.append(ViewState::fromState(state())); }));
    }

protected:
    QFuture<void> effectHandler(const Effect& effect) override
    {
        // Taking the key out before the switch limits the failure to one effect. A failed delete
        // makes the machine ask for a fetch, and that fetch must find failNext empty to succeed.
        const QString failure = std::exchange(failNext, {});
        switch (effect.kind) {
        case Effect::Kind::FetchData:
            send(feedback(failure.isEmpty() ? Feedback::FETCH_REQUEST_SUCCESS(server)
                                            : Feedback::FETCH_REQUEST_FAILURE(failure)));
            break;
        case Effect::Kind::UpdateData:
            // The list changes just on success, so the fetch after a failed update or delete
            // returns what was there before. The payload is dereferenced only in the case of its
            // own kind.
            if (failure.isEmpty())
                server.append(QString::number(*effect.update));
            send(feedback(failure.isEmpty() ? Feedback::UPDATE_REQUEST_SUCCESS()
                                            : Feedback::UPDATE_REQUEST_FAILURE(failure)));
            break;
        case Effect::Kind::DeleteData:
            if (failure.isEmpty())
                server.removeAll(*effect.deletion);
            send(feedback(failure.isEmpty() ? Feedback::DELETE_REQUEST_SUCCESS()
                                            : Feedback::DELETE_REQUEST_FAILURE(failure)));
            break;
        }
        // The work is already done and the answer handed to send(), so the future can be finished
        // on return.
        return QtFuture::makeReadyFuture();
    }
};

// An update needs several rounds: its effect, the feedback, the fetch this triggers and that
// fetch's feedback. Work posted during one pass may have to wait for the next, hence the repeated
// passes. The loop waits for no time to elapse, which is enough because the fake server answers at
// once.
void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestFetcherArrayMachine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test pairs a slot with the one of the same name plus _data, and runs the test once for
    // each row the latter adds. Renaming one means renaming the other.
    void transition_data();
    void transition();
    void viewState_data();
    void viewState();
    void runnerRefetchesAfterUpdateAndDelete();
    void runnerKeepsListBesideFetchError();
    void runnerIgnoresRequestWhileLoading();
};

void TestFetcherArrayMachine::initTestCase()
{
    // The runner's diagnostic lines are not what these tests look at.
    QLoggingCategory::setFilterRules(QStringLiteral("kairu.statemachine.info=false"));
}

// In a row with accepted = false, the expected machine equals the start and the effect list is
// empty: a refused command must leave no trace.
void TestFetcherArrayMachine::transition_data()
{
    QTest::addColumn<Machine>("start");
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Machine>("expected");
    QTest::addColumn<QList<Effect>>("effects");

    const QStringList d = someList;
    const QStringList n{"x", "y", "z"};
    // Idle, loaded and error must treat commands alike, so the same five rows are generated for
    // all three. They share the list d, which shows that a request carries the old items, but not
    // the old error key, into loading.
    const QList<Machine> settled{Machine::idle(d), Machine::loaded(d), Machine::error(d, "$old_error")};
    for (const Machine& start : settled) {
        const QByteArray name = start.debugName().toLatin1();
        QTest::addRow("%s update", name.constData())
            << start << updateRequest(4) << true << Machine::loading(d)
            << QList<Effect>{Effect::UpdateData(4)};
        QTest::addRow("%s delete", name.constData())
            << start << deleteRequest("a") << true << Machine::loading(d)
            << QList<Effect>{Effect::DeleteData("a")};
        QTest::addRow("%s fetch", name.constData())
            << start << fetchRequest() << true << Machine::loading(d) << QList<Effect>{Effect::FetchData()};
        // No request is running in a settled state, so an answer arriving now is stale. The list
        // must stay d and not become n.
        QTest::addRow("%s late fetch success refused", name.constData())
            << start << feedback(Feedback::FETCH_REQUEST_SUCCESS(n)) << false << start << QList<Effect>{};
        QTest::addRow("%s late update failure refused", name.constData())
            << start << feedback(Feedback::UPDATE_REQUEST_FAILURE("$k")) << false << start << QList<Effect>{};
    }
    QTest::newRow("first fetch of nothing") << Machine::idle() << fetchRequest() << true
                                            << Machine::loading({}) << QList<Effect>{Effect::FetchData()};

    const Machine loading = Machine::loading(d);
    QTest::newRow("loading update refused")
        << loading << updateRequest(1) << false << loading << QList<Effect>{};
    QTest::newRow("loading delete refused")
        << loading << deleteRequest("a") << false << loading << QList<Effect>{};
    QTest::newRow("loading fetch refused")
        << loading << fetchRequest() << false << loading << QList<Effect>{};
    QTest::newRow("fetch success replaces list") << loading << feedback(Feedback::FETCH_REQUEST_SUCCESS(n))
                                                 << true << Machine::loaded(n) << QList<Effect>{};
    QTest::newRow("fetch success with empty list") << loading << feedback(Feedback::FETCH_REQUEST_SUCCESS({}))
                                                   << true << Machine::loaded({}) << QList<Effect>{};
    QTest::newRow("fetch failure keeps list") << loading << feedback(Feedback::FETCH_REQUEST_FAILURE("$net"))
                                              << true << Machine::error(d, "$net") << QList<Effect>{};
    // Success or failure of an update or delete leads to the same result: the machine stays in
    // loading and asks for a fetch. The key "$k" appears nowhere in the expected state.
    QTest::newRow("update failure refetches") << loading << feedback(Feedback::UPDATE_REQUEST_FAILURE("$k"))
                                              << true << loading << QList<Effect>{Effect::FetchData()};
    QTest::newRow("delete failure refetches") << loading << feedback(Feedback::DELETE_REQUEST_FAILURE("$k"))
                                              << true << loading << QList<Effect>{Effect::FetchData()};
    QTest::newRow("update success refetches") << loading << feedback(Feedback::UPDATE_REQUEST_SUCCESS())
                                              << true << loading << QList<Effect>{Effect::FetchData()};
    QTest::newRow("delete success refetches") << loading << feedback(Feedback::DELETE_REQUEST_SUCCESS())
                                              << true << loading << QList<Effect>{Effect::FetchData()};
}

void TestFetcherArrayMachine::transition()
{
    QFETCH(Machine, start);
    QFETCH(Command, command);
    QFETCH(bool, accepted);
    QFETCH(Machine, expected);
    QFETCH(QList<Effect>, effects);

    // Work on a copy, since throwingTransition() changes the machine it is called on and start is
    // needed for the comparison below.
    Machine machine = start;
    QCOMPARE(machine.isValidTransition(command), accepted);
    // Asking whether a command is valid must not carry it out.
    QCOMPARE(machine, start);

    const auto result = machine.throwingTransition(command);
    QCOMPARE(result.has_value(), accepted);
    // QCOMPARE leaves the function on a mismatch, so result is known to hold a value when it is
    // dereferenced here.
    if (accepted)
        QCOMPARE(*result, effects);
    else
        QCOMPARE(result.error(), StateMachineError::invalidTransition);
    QCOMPARE(machine, expected);
    // List and key are compared on their own as well, so the check does not depend on what the
    // machine's equality operator covers.
    QCOMPARE(machine.data(), expected.data());
    QCOMPARE(machine.messageKey(), expected.messageKey());
}

void TestFetcherArrayMachine::viewState_data()
{
    QTest::addColumn<Machine>("state");
    QTest::addColumn<ViewState>("expected");

    QTest::newRow("idle") << Machine::idle(someList) << ViewState{someList, false, std::nullopt};
    QTest::newRow("loading") << Machine::loading(someList) << ViewState{someList, true, std::nullopt};
    QTest::newRow("loaded") << Machine::loaded(someList) << ViewState{someList, false, std::nullopt};
    QTest::newRow("error") << Machine::error({"a"}, "$k") << ViewState{{"a"}, false, QStringLiteral("$k")};
}

void TestFetcherArrayMachine::viewState()
{
    QFETCH(Machine, state);
    QFETCH(ViewState, expected);
    QCOMPARE(ViewState::fromState(state), expected);
}

void TestFetcherArrayMachine::runnerRefetchesAfterUpdateAndDelete()
{
    FakeServerRunner runner(Machine::idle());
    runner.server = QStringList{"a", "b"};
    runner.subscribe();

    runner.send(fetchRequest());
    drainEvents();
    QCOMPARE(runner.state(), Machine::loaded({"a", "b"}));

    // Drop the snapshots of the first fetch, so that the comparison below sees the three caused by
    // the update.
    runner.viewStates.clear();
    runner.send(updateRequest(3));
    drainEvents();
    QCOMPARE(runner.state(), Machine::loaded({"a", "b", "3"}));
    // request, update success, refetched list: the old list stays on screen until the new one arrives
    const QList<ViewState> seen{{{"a", "b"}, true, std::nullopt},
                                {{"a", "b"}, true, std::nullopt},
                                {{"a", "b", "3"}, false, std::nullopt}};
    QCOMPARE(runner.viewStates, seen);

    // The delete uses up this key, so "a" stays on the server and the following fetch succeeds
    // with all three names.
    runner.failNext = "$delete_failed";
    runner.send(deleteRequest("a"));
    drainEvents();
    // The failure's key is dropped; the refetched list is what shows.
    QCOMPARE(runner.state(), Machine::loaded({"a", "b", "3"}));
    QCOMPARE(runner.viewStates.last(), (ViewState{{"a", "b", "3"}, false, std::nullopt}));
    // Finished tasks must not pile up in the runner.
    QVERIFY(runner.tasks().isEmpty());
}

void TestFetcherArrayMachine::runnerKeepsListBesideFetchError()
{
    FakeServerRunner runner(Machine::loaded({"a"}));
    runner.subscribe();
    runner.failNext = "$fetch_failed";
    runner.send(fetchRequest());
    drainEvents();
    QCOMPARE(runner.state(), Machine::error({"a"}, "$fetch_failed"));
    QCOMPARE(runner.viewStates.last(), (ViewState{{"a"}, false, QStringLiteral("$fetch_failed")}));

    // A new request clears the message while it loads.
    runner.send(updateRequest(1));
    // Checked before the events are drained: send() changes the state at once, while the answer
    // comes later.
    QCOMPARE(runner.viewStates.last(), (ViewState{{"a"}, true, std::nullopt}));
    drainEvents();
    // The result is {"1"} and not {"a", "1"}. The fake server was never filled, so the update
    // appended to an empty list, and the fetch replaced the machine's "a" with it.
    QCOMPARE(runner.state(), Machine::loaded({"1"}));
}

void TestFetcherArrayMachine::runnerIgnoresRequestWhileLoading()
{
    FakeServerRunner runner(Machine::idle());
    runner.server = QStringList{"a"};
    QSignalSpy spy(&runner, &StateMachineServiceBase::stateChanged);
    runner.send(fetchRequest());
    runner.send(deleteRequest("a")); // refused: one request at a time
    // Two signals are expected although the state moved just once, from idle to loading.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(runner.state(), Machine::loading({}));
    // The single task belongs to the fetch; the refused delete must not have started one. That "a"
    // is still on the server further down confirms it.
    QCOMPARE(runner.tasks().size(), 1);
    drainEvents();
    QCOMPARE(runner.server, QStringList{"a"});
    QCOMPARE(runner.state(), Machine::loaded({"a"}));
}

// A core application is enough here, but there has to be one, as drainEvents() pumps its events.
QTEST_GUILESS_MAIN(TestFetcherArrayMachine)
#include "test_fetcherarraymachine.moc"
