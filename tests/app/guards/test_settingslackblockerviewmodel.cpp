// The Slack page's model: its commands and the server's answers as one table (a command while a request
// runs is dropped, the list is replaced only by a fetch, only a failed fetch is told), the load stream and
// the network's return as triggers, nothing taken after the page goes, and one pass against the stand-in
// server.
#include "HeldSlackCalls.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/types/StoredAccount.h"
#include "app/design/types/ToastManagable.h"
#include "app/guards/KairuSlackService.h"
#include "app/guards/SettingSlackBlockerViewModel.h"
#include "app/guards/types/SlackLoadListener.h"
#include "app/sync/ReachableFixture.h"
#include "platform/secrets/SecretStore.h"
#include "server/ServerTestSupport.h"

#include <QPromise>
#include <QtTest>
#include <list>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

// A model over held calls, the real sync status on a fake network monitor, its own load signal and a
// recording toast queue.
struct ModelFixture
{
    explicit ModelFixture(bool online = false)
    {
        // The members are built before this body runs, so Reachable already exists when the
        // monitor reports the network.
        if (online)
            status.monitor->reachable();
    }
    // The service is a parameter so that one fixture serves both the held calls and, in
    // againstServer(), the real service. The tests declare the model after the fixture, so it is
    // destroyed before the objects it was made from.
    std::unique_ptr<SettingSlackBlockerViewModel> make(KairuSlackServicable& service)
    {
        return std::make_unique<SettingSlackBlockerViewModel>(
            SettingSlackBlockerViewModel::Services{service, *reachable, listener, toasts});
    }
    // Handles what is ready in the event loop without waiting for more. The extra rounds let work
    // that was started by one event finish in a later round.
    void turn()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    StatusFixture status;
    // Built from status, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::unique_ptr<Reachable> reachable = status.make();
    // Belongs to the fixture and not to a model, so a signal still buffered here outlasts one page
    // and is there for the next.
    SlackLoadListener listener;
    RecordingToastManager toasts;
    HeldSlackCalls calls;
};

// "T1,T2" for the list, then "|loading" or "|error=<text>".
QString shown(const SlackViewState& view)
{
    QStringList ids;
    // A team that is switched off gets a minus: T1 on and T2 off while loading gives
    // "T1,T2-|loading". A plain id in an expected view therefore also says that the team is
    // enabled.
    for (const SlackSchema& team : view.data)
        ids << team.teamId + (team.isEnabled ? QString() : u"-"_qs);
    QString text = ids.join(u',');
    if (view.isLoading)
        text += u"|loading";
    if (view.error)
        text += u"|error=" + *view.error;
    return text;
}

QStringList toastTexts(const RecordingToastManager& toasts)
{
    QStringList texts;
    for (const ToastMessage& toast : toasts.messages()) {
        // The marker is an extra entry ahead of the toast's text, so a toast with a title or a
        // message that is not verbatim fails the comparison even when its text is right.
        if (toast.title || !toast.message.isVerbatim())
            texts << u"(not plain)"_qs;
        texts << toast.message.text();
    }
    return texts;
}

} // namespace

class TestSettingSlackBlockerViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data();
    void commands();
    void createdOnlineLoadsByItself();
    void bufferedSignalsReachTheNextModel();
    void nothingIsTakenAfterOnDisappear();
    void registerTokenPassesTheErrorOnAndLeavesTheList();
    void againstServer();
};

void TestSettingSlackBlockerViewModel::commands_data()
{
    QTest::addColumn<QStringList>("steps");
    // The whole log of requests in order, where update:T1:0 switches T1 off and update:T1:1
    // switches it on.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("toasts");
    // A fail step answers with RequestError::unauthorized; this is the text it has to give in the
    // view and in the toast alike.
    const QString denied = QStringLiteral("Unauthorized error");
    QTest::newRow("nothing yet") << QStringList{} << QStringList{} << "" << QStringList{};
    QTest::newRow("fetch shows the server's list")
        << QStringList{"load", "ok T2,T1"} << QStringList{"get"} << "T2,T1" << QStringList{};
    QTest::newRow("loading keeps the list with the spinner")
        << QStringList{"load", "ok T1", "load"} << QStringList{"get", "get"} << "T1|loading" << QStringList{};
    // The delete is dropped like the second load: the log holds no delete:T1, and T1 is still
    // listed.
    QTest::newRow("load while fetching does nothing")
        << QStringList{"load", "load", "delete T1", "ok T1"} << QStringList{"get"} << "T1" << QStringList{};
    // The second get is the model's own fetch after the update. The load in between adds no call,
    // neither at once nor afterwards.
    QTest::newRow("load while an update runs does nothing")
        << QStringList{"load", "ok T1", "update T1 off", "load", "ok", "ok T1"}
        << QStringList{"get", "update:T1:0", "get"} << "T1" << QStringList{};
    QTest::newRow("update then the server's list")
        << QStringList{"load", "ok T1", "update T1 on", "ok", "ok T1,T2"}
        << QStringList{"get", "update:T1:1", "get"} << "T1,T2" << QStringList{};
    // The fail answers the update, so its text reaches neither the view nor the toasts. The last
    // ok T1 answers the fetch that the model then makes by itself.
    QTest::newRow("failed update: no message, fetched again")
        << QStringList{"load", "ok T1", "update T1 off", "fail", "ok T1"}
        << QStringList{"get", "update:T1:0", "get"} << "T1" << QStringList{};
    QTest::newRow("failed delete: the team stays when the server has it")
        << QStringList{"load", "ok T1", "delete T1", "fail", "ok T1"}
        << QStringList{"get", "delete:T1", "get"} << "T1" << QStringList{};
    QTest::newRow("delete then the server's list")
        << QStringList{"load", "ok T1,T2", "delete T1", "ok", "ok T2"}
        << QStringList{"get", "delete:T1", "get"} << "T2" << QStringList{};
    QTest::newRow("failed fetch keeps the old list with the error")
        << QStringList{"load", "ok T1", "load", "fail"} << QStringList{"get", "get"} << "T1|error=" + denied
        << QStringList{denied};
    // The recorder keeps every toast, so the one of the failed fetch is still expected although
    // the view no longer has the error.
    QTest::newRow("next fetch clears the error")
        << QStringList{"load", "ok T1", "load", "fail", "load", "ok T2"} << QStringList{"get", "get", "get"}
        << "T2" << QStringList{denied};
    // T9 is fed in twice, before the first load and after it has ended, and must not show up
    // either time.
    QTest::newRow("feedback while not loading is ignored")
        << QStringList{"feedback T9", "load", "ok T1", "feedback T9"} << QStringList{"get"} << "T1"
        << QStringList{};
    QTest::newRow("network back loads")
        << QStringList{"online", "ok T1"} << QStringList{"get"} << "T1" << QStringList{};
    // The second return of the network finds the first get still unanswered, so it is dropped like
    // any load during a fetch.
    QTest::newRow("online twice during one load: one load")
        << QStringList{"online", "offline", "online", "ok T1"} << QStringList{"get"} << "T1" << QStringList{};
    QTest::newRow("offline loads nothing") << QStringList{"offline"} << QStringList{} << "" << QStringList{};
    QTest::newRow("authorisation signal loads") << QStringList{"load", "ok T1", "signal", "ok T1,T2"}
                                                << QStringList{"get", "get"} << "T1,T2" << QStringList{};
}

void TestSettingSlackBlockerViewModel::commands()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    QFETCH(QString, view);
    QFETCH(QStringList, toasts);
    ModelFixture f;
    auto model = f.make(f.calls);
    QSignalSpy views(model.get(), &SettingSlackBlockerViewModel::viewStateChanged);
    // Lets the model's start-up work run before the first step. Offline and with no signal
    // buffered it makes no request, which the row without steps checks.
    f.turn();
    for (const QString& step : std::as_const(steps)) {
        // A step is a verb and its arguments, split at spaces: "update T1 off" sends team T1 with
        // enabled false. An ok without ids answers with an empty list, which is what the rows use
        // for an update or a delete.
        const QStringList words = step.split(u' ');
        const QString& verb = words.at(0);
        if (verb == u"load")
            model->load();
        else if (verb == u"update")
            model->updateSlack({words.at(1), words.at(2) == u"on"});
        else if (verb == u"delete")
            model->deleteSlack(words.at(1));
        else if (verb == u"ok")
            f.calls.answer(words.size() > 1 ? words.at(1).split(u',') : QStringList{});
        else if (verb == u"fail")
            f.calls.answer({}, RequestError::unauthorized);
        else if (verb == u"feedback")
            model->send(SlackMachine::Command::feedback(
                SlackMachine::Feedback::FETCH_REQUEST_SUCCESS({{true, words.at(1), words.at(1)}})));
        else if (verb == u"online")
            f.status.monitor->reachable();
        else if (verb == u"offline")
            f.status.monitor->unreachable();
        else if (verb == u"signal")
            f.listener.yield();
        else
            QFAIL(qPrintable(u"unknown step " + step));
        // The model has to take in the answer or signal of this step before the next one, or the
        // next command would meet an older state.
        f.turn();
    }
    QCOMPARE(f.calls.calls, calls);
    QCOMPARE(shown(model->viewState()), view);
    // Reads the state by the property's name too, so that the registered property and the getter
    // cannot drift apart.
    QCOMPARE(model->property("viewState").value<SlackViewState>(), model->viewState());
    QCOMPARE(toastTexts(f.toasts), toasts);
    // Rows that change nothing send no signal, and last() needs a non-empty list. Otherwise the
    // last signal must carry the final state.
    if (!views.isEmpty())
        QCOMPARE(views.last().at(0).value<SlackViewState>(), model->viewState());
}

void TestSettingSlackBlockerViewModel::createdOnlineLoadsByItself()
{
    ModelFixture f(true);
    QCOMPARE(f.reachable->onlineStatus(), u"online"_qs);
    auto model = f.make(f.calls);
    QVERIFY(f.calls.calls.isEmpty()); // on a later turn, after the constructor
    f.turn();
    QCOMPARE(f.calls.calls, QStringList{u"get"_qs});
}

void TestSettingSlackBlockerViewModel::bufferedSignalsReachTheNextModel()
{
    ModelFixture f;
    f.listener.yield();
    f.listener.yield();
    auto model = f.make(f.calls);
    // Called before the event loop turns, so the request is already under way when the buffered
    // signals are delivered.
    model->load(); // the page's own load on appearing
    f.turn();
    f.turn();
    // Both signals taken, in order; they came while the page's load ran, so that load is the only one.
    QCOMPARE(f.listener.pending(), 0);
    QCOMPARE(f.calls.calls, QStringList{u"get"_qs});
}

void TestSettingSlackBlockerViewModel::nothingIsTakenAfterOnDisappear()
{
    ModelFixture f;
    auto model = f.make(f.calls);
    model->load();
    f.turn();
    QCOMPARE(shown(model->viewState()), u"|loading"_qs);
    model->onDisappear();
    // Attached after onDisappear(), so whatever it caught would have come after the page went.
    QSignalSpy views(model.get(), &SettingSlackBlockerViewModel::viewStateChanged);

    f.calls.answer({u"T1"_qs}); // the reply of a page that went
    f.listener.yield();
    f.turn();
    QVERIFY(views.isEmpty());
    // The state stays frozen as the page left it, loading with an empty list; it is not put back
    // to idle.
    QCOMPARE(model->state(), SlackMachine::loading({}));
    QCOMPARE(f.listener.pending(), 1); // waits for the next page

    // The fixture is offline, so the waiting signal alone makes this model fetch. The first get in
    // the log below is the old model's.
    auto next = f.make(f.calls);
    f.turn();
    QCOMPARE(f.listener.pending(), 0);
    QCOMPARE(f.calls.calls, (QStringList{u"get"_qs, u"get"_qs}));
    f.calls.answer({u"T1"_qs});
    f.turn();
    QCOMPARE(shown(next->viewState()), u"T1"_qs);
    QVERIFY(views.isEmpty());
}

void TestSettingSlackBlockerViewModel::registerTokenPassesTheErrorOnAndLeavesTheList()
{
    ModelFixture f;
    auto model = f.make(f.calls);
    f.turn();
    const auto registered = model->registerSlackToken(u"code=1"_qs);
    QCOMPARE(f.calls.calls, QStringList{u"register:code=1"_qs});
    const RequestError refused = RequestError::not200(400);
    f.calls.answer({}, refused);
    // The future has to be finished before result() is called, which would otherwise block the
    // thread that delivers the answer.
    QTRY_VERIFY(registered.isFinished());
    QVERIFY(!registered.result());
    QCOMPARE(registered.result().error(), refused);
    // Registering does not go through the state machine: its failure neither starts a fetch nor
    // leaves an error in the state.
    QCOMPARE(model->state(), SlackMachine::idle());
}

void TestSettingSlackBlockerViewModel::againstServer()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    srv::HttpClient http(server.httpPort());
    const auto device = srv::signIn(http, server.outboxPath(), u"nell@example.com"_qs);
    QVERIFY(device);
    // Each round registers one team: the first request answers with a redirect, whose query is
    // handed on to the token endpoint as the signed-in device. Two rounds give the two teams
    // expected below.
    for (int i = 0; i < 2; ++i) {
        const QUrl callback(QString::fromUtf8(http.get(KairuEndpoint::registerSlackTeam().path()).location));
        QCOMPARE(
            http.get(u"/v1/slack/register-token?" + callback.query(QUrl::FullyEncoded), device->accessToken)
                .status,
            200);
    }
    // The in-memory store is set before the token is saved, so the token is not written to a
    // lasting store.
    setAccountSecretStore(SecretStore::inMemory());
    accessTokenRepository()->save(device->accessToken);
    ModelFixture f;
    ManualScheduler scheduler(f.status.channel.clock);
    KairuNetworkManager client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort())), scheduler);
    client.setIsLoggedIn(true);
    KairuSlackService service(client);
    auto model = f.make(service);
    // Waits up to 20 seconds for the running command and its follow-up fetch, since a command sent
    // during a request would be dropped.
    const auto settled = [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!model->viewState().isLoading && model->tasks().size() <= 1, 20'000);
    };

    model->load();
    settled();
    QCOMPARE(model->viewState().data.size(), 2);
    // A copy, because each later fetch replaces the list it came from.
    const SlackSchema first = model->viewState().data.at(0);
    QCOMPARE(first.teamName, u"Stand-in team 1"_qs);
    model->updateSlack({first.teamId, false});
    settled();
    // The whole team is compared: the update sent only the id and the switch, so the name shows
    // that the list was fetched again.
    QCOMPARE(model->viewState().data.at(0), (SlackSchema{false, first.teamId, first.teamName}));
    model->deleteSlack(first.teamId);
    settled();
    QCOMPARE(model->viewState().data.size(), 1);
    model->deleteSlack(first.teamId); // gone already: no message, the list as the server has it
    settled();
    QCOMPARE(model->viewState().data.size(), 1);
    QVERIFY(!model->viewState().error);
    QVERIFY(f.toasts.messages().isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingSlackBlockerViewModel)
#include "test_settingslackblockerviewmodel.moc"
