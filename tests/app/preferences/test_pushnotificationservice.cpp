// The device list's model over a token service that answers at once, fails, or waits until the test answers:
// the order of the list, what follows an update, refusals while loading, and a reset while a call runs.
#include "FakeTokenService.h"
#include "app/preferences/PushNotificationService.h"

#include <QPromise>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Command = PushNotificationMachine::Command;
using Input = PushNotificationMachine::Input;
using Case = PushNotificationMachine::Case;

UserDeviceToken device(const char* name, const char* token, bool enabled = true)
{
    // `enabled` defaults to true, so a test names it only where the switch matters.
    return {QString::fromUtf8(name), QString::fromUtf8(token), enabled};
}

// One line per device with name, token and switch, in list order, so comparing two string lists
// checks the sorting and the content together.
QStringList describe(const QList<UserDeviceToken>& devices)
{
    QStringList lines;
    for (const UserDeviceToken& d : devices)
        lines << d.deviceName + u'/' + d.token + (d.enabled ? u" on"_qs : u" off"_qs);
    return lines;
}

// The test and the model share one fake service: the test sets how it answers and reads which
// calls reached it, while the model calls it. `service` is declared before `model` because the
// model is built from it.
struct Fixture
{
    Fixture() : service(std::make_shared<FakeTokenService>()), model(service) {}

    // Wraps the input as a command, the same way in for fetches and updates. The state changes
    // during the call, while the service's answer comes back later through the event loop.
    void send(Input input) { model.send(Command::input(std::move(input))); }
    // Until every effect and the feedback it sent have run.
    void settle()
    {
        // An empty task list is not the end yet: a finished effect may have left its feedback
        // queued, and the extra pass over the event loop delivers it.
        QTRY_VERIFY(model.tasks().isEmpty());
        QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeTokenService> service;
    PushNotificationService model;
};

} // namespace

Q_DECLARE_METATYPE(QList<UserDeviceToken>)

class TestPushNotificationService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty();
    void fetchSortsByNameThenToken_data();
    void fetchSortsByNameThenToken();
    void fetchFailureKeepsLastList();
    void updateIsFollowedByFetch_data();
    void updateIsFollowedByFetch();
    void commandsRefusedWhileLoading_data();
    void commandsRefusedWhileLoading();
    void resetDuringFetch();
    void answerFromAnotherThread();
};

void TestPushNotificationService::startsEmpty()
{
    Fixture f;
    QCOMPARE(f.model.state(), PushNotificationMachine::idle());
    QCOMPARE(f.model.viewState(), PushNotificationViewState{});
    // Building the model fetches nothing. The first call to the service waits for a FETCH_REQUEST.
    QVERIFY(f.service->calls.isEmpty());
}

void TestPushNotificationService::fetchSortsByNameThenToken_data()
{
    QTest::addColumn<QList<UserDeviceToken>>("server");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("by name") << QList{device("Studio", "b"), device("Laptop", "c"), device("Phone", "a")}
                             << QStringList{u"Laptop/c on"_qs, u"Phone/a on"_qs, u"Studio/b on"_qs};
    // With equal names the token decides. The switch plays no part: t1 is off and still comes
    // first.
    QTest::newRow("equal names by token")
        << QList{device("Phone", "t3"), device("Phone", "t1", false), device("Phone", "t2")}
        << QStringList{u"Phone/t1 off"_qs, u"Phone/t2 on"_qs, u"Phone/t3 on"_qs};
    // Plain text order: capitals before small letters, an empty name first.
    QTest::newRow("plain comparison") << QList{device("phone", "a"), device("Phone", "b"), device("", "c")}
                                      << QStringList{u"/c on"_qs, u"Phone/b on"_qs, u"phone/a on"_qs};
    // Two entries that compare equal have to stay as the server sent them, which needs a stable
    // sort. Otherwise the "off" and "on" lines could change places between two fetches.
    QTest::newRow("same name and token keep their order")
        << QList{device("Mac", "x", false), device("Mac", "x", true)}
        << QStringList{u"Mac/x off"_qs, u"Mac/x on"_qs};
    QTest::newRow("none") << QList<UserDeviceToken>{} << QStringList{};
}

void TestPushNotificationService::fetchSortsByNameThenToken()
{
    QFETCH(QList<UserDeviceToken>, server);
    QFETCH(QStringList, shown);
    Fixture f;
    f.service->devices = server;
    f.send(Input::FETCH_REQUEST());
    // Checked before the event loop has run, so loading has to show as soon as the command is
    // sent.
    QVERIFY(f.model.viewState().isLoading);
    f.settle();
    QCOMPARE(describe(f.model.viewState().data), shown);
    QVERIFY(!f.model.viewState().isLoading);
    QCOMPARE(f.model.viewState().error, std::nullopt);
    QCOMPARE(f.model.state().currentCase(), Case::loaded);
}

void TestPushNotificationService::fetchFailureKeepsLastList()
{
    Fixture f;
    // A first fetch that succeeds gives the model a list to keep. Without it, an empty list after
    // the failure would prove nothing.
    f.service->devices = {device("Laptop", "a")};
    f.send(Input::FETCH_REQUEST());
    f.settle();
    // The fake now fails with the text "down", which has to reach the view state beside the old
    // list and not in place of it.
    f.service->fetchMode = FakeTokenService::Mode::fail;
    f.send(Input::FETCH_REQUEST());
    f.settle();
    QCOMPARE(f.model.state().currentCase(), Case::error);
    QCOMPARE(f.model.viewState().error, std::optional(u"down"_qs));
    QCOMPARE(describe(f.model.viewState().data), QStringList{u"Laptop/a on"_qs});
    QVERIFY(!f.model.viewState().isLoading);

    // A refresh from the error fetches again.
    f.service->fetchMode = FakeTokenService::Mode::answer;
    // A second device shows that the refresh brought a new list: "Desk" sorts ahead of "Laptop",
    // and the error is gone.
    f.service->devices << device("Desk", "b");
    f.send(Input::FETCH_REQUEST());
    f.settle();
    QCOMPARE(f.model.viewState().error, std::nullopt);
    QCOMPARE(describe(f.model.viewState().data), (QStringList{u"Desk/b on"_qs, u"Laptop/a on"_qs}));
}

void TestPushNotificationService::updateIsFollowedByFetch_data()
{
    QTest::addColumn<bool>("updateFails");
    QTest::addColumn<QString>("shownAfter");
    // The update asks for `enabled` to be false. When it succeeds the refetched device is off;
    // when it fails the server still has it on, and that is what the list shows.
    QTest::newRow("success") << false << u"Laptop/a off"_qs;
    // No message: the refetched list shows the server's state.
    QTest::newRow("failure") << true << u"Laptop/a on"_qs;
}

void TestPushNotificationService::updateIsFollowedByFetch()
{
    QFETCH(bool, updateFails);
    QFETCH(QString, shownAfter);
    Fixture f;
    f.service->devices = {device("Laptop", "a")};
    f.send(Input::FETCH_REQUEST());
    f.settle();
    f.service->updateMode = updateFails ? FakeTokenService::Mode::fail : FakeTokenService::Mode::answer;
    // Drops the first fetch from the record, so that only the update and the fetch following it
    // are left to compare.
    f.service->calls.clear();
    // Attached after the first load, so that it counts only the view changes the update causes.
    QSignalSpy views(&f.model, &PushNotificationService::viewStateChanged);

    f.send(Input::UPDATE_REQUEST(UpdateTokenPayload{u"a"_qs, false}));
    f.settle();
    // The fetch follows the update in both rows. After a failure it is what puts the shown switch
    // back in line with the server.
    QCOMPARE(f.service->calls, (QStringList{u"update a false"_qs, u"fetch"_qs}));
    QCOMPARE(describe(f.model.viewState().data), QStringList{shownAfter});
    QCOMPARE(f.model.viewState().error, std::nullopt);
    QCOMPARE(f.model.state().currentCase(), Case::loaded);
    // Loading from the switch until the new list came.
    QVERIFY(views.count() >= 2);
}

void TestPushNotificationService::commandsRefusedWhileLoading_data()
{
    QTest::addColumn<bool>("update");
    QTest::newRow("fetch") << false;
    QTest::newRow("update") << true;
}

void TestPushNotificationService::commandsRefusedWhileLoading()
{
    QFETCH(bool, update);
    Fixture f;
    f.service->devices = {device("Laptop", "a")};
    // In this mode the fake holds its answer until answerFetch(), which keeps the model loading
    // for as long as the test needs.
    f.service->fetchMode = FakeTokenService::Mode::wait;
    f.send(Input::FETCH_REQUEST());
    // The call reaches the service through the event loop, so the test waits for it. Only then is
    // a fetch under way for the second command to run into.
    QTRY_COMPARE(f.service->calls, QStringList{u"fetch"_qs});
    const PushNotificationMachine before = f.model.state();

    f.send(update ? Input::UPDATE_REQUEST(UpdateTokenPayload{u"a"_qs, false}) : Input::FETCH_REQUEST());
    QCoreApplication::processEvents();
    // The state is equal as a whole, not just still loading, and no second call has reached the
    // service: the command is refused and leaves no trace.
    QCOMPARE(f.model.state(), before);
    QCOMPARE(f.service->calls, QStringList{u"fetch"_qs});

    // The refused command must not have disturbed the running fetch, whose answer still arrives
    // and fills the list.
    f.service->answerFetch();
    f.settle();
    QCOMPARE(describe(f.model.viewState().data), QStringList{u"Laptop/a on"_qs});
}

void TestPushNotificationService::resetDuringFetch()
{
    Fixture f;
    f.service->devices = {device("Laptop", "a")};
    f.service->fetchMode = FakeTokenService::Mode::wait;
    f.send(Input::FETCH_REQUEST());
    QTRY_COMPARE(f.service->calls, QStringList{u"fetch"_qs});
    // Attached once loading has been shown, so that a count of zero also covers the reset itself.
    QSignalSpy views(&f.model, &PushNotificationService::viewStateChanged);

    f.model.reset();
    // The pending task has to be gone before the fake answers; that makes the answer below a late
    // one.
    QTRY_VERIFY(f.model.tasks().isEmpty());
    // The late answer reaches nothing, and nothing shows the states any more.
    f.service->answerFetch();
    // The second pass runs whatever the first one queued, so the zero count below is not merely
    // read too early.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(views.count(), 0);
    QVERIFY(f.model.viewState().data.isEmpty());
    QVERIFY(f.model.state().data().isEmpty());

    // Shown again, the list takes a fetch and its answer reaches the view.
    f.model.mapStateToViewState();
    // A model still marked as loading would refuse the fetch below, as commandsRefusedWhileLoading
    // shows.
    QVERIFY(!f.model.viewState().isLoading);
    f.service->fetchMode = FakeTokenService::Mode::answer;
    f.send(Input::FETCH_REQUEST());
    f.settle();
    QCOMPARE(f.service->calls, (QStringList{u"fetch"_qs, u"fetch"_qs}));
    QCOMPARE(describe(f.model.viewState().data), QStringList{u"Laptop/a on"_qs});
    QCOMPARE(f.model.viewState().error, std::nullopt);
}

void TestPushNotificationService::answerFromAnotherThread()
{
    Fixture f;
    f.service->devices = {device("Laptop", "a")};
    f.service->fetchMode = FakeTokenService::Mode::wait;
    QThread* handledOn = nullptr;
    connect(&f.model, &PushNotificationService::viewStateChanged, this,
            [&] { handledOn = QThread::currentThread(); });
    f.send(Input::FETCH_REQUEST());
    QTRY_COMPARE(f.service->calls, QStringList{u"fetch"_qs});
    // QThread::create leaves the thread to the caller, so the unique_ptr owns it. The lambda uses
    // `f` by reference, which works because the test waits for the thread before `f` goes away.
    std::unique_ptr<QThread> worker(QThread::create([&] { f.service->answerFetch(); }));
    worker->start();
    // The wait blocks this thread without running its events, so whatever the answer queued for it
    // is handled in settle() below.
    QVERIFY(worker->wait(5000));
    f.settle();
    QCOMPARE(handledOn, QThread::currentThread());
    QCOMPARE(describe(f.model.viewState().data), QStringList{u"Laptop/a on"_qs});
}

QTEST_GUILESS_MAIN(TestPushNotificationService)
#include "test_pushnotificationservice.moc"
