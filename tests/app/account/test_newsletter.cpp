/*
 * Runs the newsletter state machine through its service and checks the state, the list and the
 * message it ends in. Two tests go through the real client and repository to a running server, two
 * to a responder that plays back scripted replies, and the last swaps the repository for promises
 * the test completes by hand. The pattern is to send a command, let the event loop run until the
 * machine settles, then compare. A fetch and a switch both end by reading the whole list again, so
 * the shown values come from the last list that was read successfully.
 */
#include "ScriptedResponder.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/KairuNewsletterAPIRepository.h"
#include "app/account/NewsletterMachineService.h"
#include "app/account/types/StoredAccount.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/ServerTestSupport.h"

#include <QPromise>
#include <QtTest>
#include <list>
#include <memory>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

using Case = NewsletterMachine::Case;
using Command = NewsletterMachine::Command;
using Input = NewsletterMachine::Input;

// The newsletter machine over the real client of a signed-in device.
struct NewsletterFixture
{
    explicit NewsletterFixture(const QString& baseURL) : scheduler(clock), client(QUrl(baseURL), scheduler)
    {
        // The account token repositories work on this store, so each fixture starts with no
        // tokens. A token must therefore be saved after the fixture is built; one saved earlier
        // would sit in the store that is replaced here.
        setAccountSecretStore(SecretStore::inMemory());
        // Only marks the client as signed in. No sign-in request is made, which is enough for the
        // scripted tests; the tests on the real server also save an access token.
        client.setIsLoggedIn(true);
    }

    void fetch() { service.send(Command::input(Input::FETCH_REQUEST())); }
    void toggle(const QString& token, bool subscribed)
    {
        service.send(Command::input(Input::UPDATE_REQUEST({token, subscribed})));
    }
    // Waits until the machine has settled and no effect is left.
    void settle()
    {
        // Both halves matter: the state can have left loading while an effect is still in the task
        // list. It works right after a send because the send has already moved the state to
        // loading. The timeout is real time, independent of the manual clock, and on expiry the
        // macro returns from this helper only, not from the test that called it.
        QTRY_VERIFY_WITH_TIMEOUT(service.state().currentCase() != Case::loading && service.tasks().isEmpty(),
                                 20'000);
    }
    // "variant:0|1" per newsletter, in list order.
    QStringList shown() const
    {
        QStringList out;
        // The list is read in the error case too, which lets the tests see which values a failed
        // request left on screen.
        for (const Newsletter& newsletter : service.state().data())
            out.append(newsletter.variant + (newsletter.subscribed ? u":1" : u":0"));
        return out;
    }

    // Declaration order is construction order: each member is built from the one before it and
    // destroyed ahead of it, so do not reorder them.
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    KairuNewsletterAPIRepository repository{client};
    NewsletterMachineService service{repository};
};

// The starting list of the scripted tests, shown as "weekly:0".
const QByteArray weeklyList = R"([{"variant":"weekly","token":"t1","subscribed":false}])";

// Calls whose replies the test hands over when it chooses.
struct HeldNewsletterCalls final : KairuNewsletterRepositable
{
    Result<QList<Newsletter>> getNewsletter() override
    {
        // The call stays pending until the test adds a result to this promise and finishes it.
        lists.emplace_back();
        lists.back().start();
        return lists.back().future();
    }
    // The switch calls answer with a default-built result, since the test that uses this double
    // only fetches.
    Result<QByteArray> unsubscribeNewsletter(const QString&) override { return {}; }
    Result<QByteArray> subscribeNewsletter(const QString&) override { return {}; }

    // Calls in the order they came. A list builds each promise in place and never moves it when
    // another is added.
    std::list<QPromise<tl::expected<QList<Newsletter>, RequestError>>> lists;
};

} // namespace

class TestNewsletter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchAgainstServer();
    void refusedSwitchShowsOldValueWithoutMessage();
    void fetchOutcomes_data();
    void fetchOutcomes();
    void reloadFailingAfterSwitchKeepsEarlierList();
    void replyAfterTheServiceIsGoneIsDropped();
};

// A switch reloads the list from the server; a second switch while the first runs is dropped.
void TestNewsletter::switchAgainstServer()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    srv::HttpClient http(server.httpPort());
    const auto device = srv::signIn(http, server.outboxPath(), u"nell@example.com"_qs);
    QVERIFY(device);
    NewsletterFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    // Has to follow the fixture, whose constructor installs a new secret store.
    accessTokenRepository()->save(device->accessToken);

    QCOMPARE(f.service.state(), NewsletterMachine::idle());
    f.fetch();
    f.settle();
    QCOMPARE(f.service.state().currentCase(), Case::loaded);
    QCOMPARE(f.shown(), (QStringList{u"weekly:0"_qs, u"product_updates:0"_qs}));
    // Kept for the tokens and as the exact list expected while a switch is loading.
    const QList<Newsletter> before = f.service.state().data();

    f.toggle(before[0].token, true);
    QCOMPARE(f.service.state(), NewsletterMachine::loading(before)); // the switch keeps its old value
    // Sent before the event loop has run, so the first switch is still on its way.
    f.toggle(before[1].token, true);
    QCOMPARE(f.service.state(), NewsletterMachine::loading(before));
    f.settle();
    QCOMPARE(f.service.state().currentCase(), Case::loaded);
    // "product_updates:0" after settling shows that the second switch was not queued up to run
    // later.
    QCOMPARE(f.shown(), (QStringList{u"weekly:1"_qs, u"product_updates:0"_qs}));
    // Asks the database itself, so the switch is proved stored and not just shown in the reply.
    QCOMPARE(
        srv::countRows(server.databasePath(), u"SELECT COUNT(*) FROM newsletters WHERE subscribed = 1"_qs),
        qint64(1));

    // Reuses the token from the first list, which must still be valid after the reloads.
    f.toggle(before[0].token, false);
    f.settle();
    QCOMPARE(f.shown(), (QStringList{u"weekly:0"_qs, u"product_updates:0"_qs}));
}

void TestNewsletter::refusedSwitchShowsOldValueWithoutMessage()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    srv::HttpClient http(server.httpPort());
    const auto device = srv::signIn(http, server.outboxPath(), u"rita@example.com"_qs);
    QVERIFY(device);
    NewsletterFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    accessTokenRepository()->save(device->accessToken);
    f.fetch();
    f.settle();

    // A refused switch ends in loaded with an empty message, unlike a failed reload, which ends in
    // error and carries the server's text.
    f.toggle(u"no-such-token"_qs, true);
    f.settle();
    QCOMPARE(f.service.state().currentCase(), Case::loaded);
    QCOMPARE(f.service.state().messageKey(), QString());
    QCOMPARE(f.shown(), (QStringList{u"weekly:0"_qs, u"product_updates:0"_qs}));
}

void TestNewsletter::fetchOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("message");
    // What the first, good fetch leaves. The rows that end in error expect exactly this list,
    // while the loaded rows replace it, even with an empty one.
    const QStringList earlier{u"weekly:0"_qs};
    QTest::newRow("empty list") << 200 << QByteArray("[]") << int(Case::loaded) << QStringList{} << "";
    QTest::newRow("two newsletters")
        << 200
        << QByteArray(
               R"([{"variant":"a","token":"x","subscribed":true},{"variant":"b","token":"y","subscribed":false}])")
        << int(Case::loaded) << QStringList{u"a:1"_qs, u"b:0"_qs} << "";
    // One entry without the flag makes the whole reply unreadable; it is not taken as
    // unsubscribed.
    QTest::newRow("a newsletter without subscribed")
        << 200 << QByteArray(R"([{"variant":"weekly","token":"t1"}])") << int(Case::error) << earlier
        << "The server's reply could not be read";
    QTest::newRow("an object, not a list")
        << 200 << QByteArray(R"({"variant":"weekly","token":"t1","subscribed":true})") << int(Case::error)
        << earlier << "The server's reply could not be read";
    // The text comes from "message"; "detail" is not shown.
    QTest::newRow("server failure with its message")
        << 500 << QByteArray(R"({"message":"Down for a moment","detail":"later"})") << int(Case::error)
        << earlier << "Down for a moment";
}

// A second fetch after a good one: the list, the state and the message it leaves.
void TestNewsletter::fetchOutcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(int, state);
    QFETCH(QStringList, shown);
    QFETCH(QString, message);
    ScriptedResponder responder;
    NewsletterFixture f(responder.baseURL());
    // The first fetch must succeed, so that there is an earlier list for a failing second one to
    // keep.
    responder.reply({200, weeklyList, {}});
    f.fetch();
    f.settle();
    QCOMPARE(f.shown(), QStringList{u"weekly:0"_qs});

    responder.reply({status, reply, {}});
    f.fetch();
    f.settle();
    QCOMPARE(int(f.service.state().currentCase()), state);
    QCOMPARE(f.shown(), shown);
    QCOMPARE(f.service.state().messageKey(), message);
    QCOMPARE(responder.requests().constLast().method, QByteArray("GET"));
    QCOMPARE(responder.requests().constLast().path, u"/newsletters"_qs);
}

void TestNewsletter::reloadFailingAfterSwitchKeepsEarlierList()
{
    ScriptedResponder responder;
    NewsletterFixture f(responder.baseURL());
    responder.reply({200, weeklyList, {}});
    f.fetch();
    f.settle();

    // Accepts the switch itself and fails everything else, so the only thing that goes wrong is
    // the reload after it.
    responder.setScript([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.method == "POST")
            return ScriptedReply{200, "{}", {}};
        return ScriptedReply{503, R"({"message":"Busy","detail":"later"})", {}};
    });
    f.toggle(u"t1"_qs, true);
    f.settle();
    // The list still says unsubscribed although the server accepted the switch: the new value
    // would have come with the reload, and that one failed.
    QCOMPARE(f.service.state(),
             NewsletterMachine::error({Newsletter{u"weekly"_qs, u"t1"_qs, false}}, u"Busy"_qs));
    // The first fetch, the switch and one reload. The 503 is not tried again.
    QCOMPARE(responder.requests().size(), 3);
    QCOMPARE(responder.requests()[1].method, QByteArray("POST"));
    QCOMPARE(responder.requests()[1].path, u"/newsletter/subscribe/t1"_qs);
}

// The screen that owns the service may close while a fetch is on its way: the late reply finds nothing to
// update, and the effect's future ends cancelled instead of never.
void TestNewsletter::replyAfterTheServiceIsGoneIsDropped()
{
    HeldNewsletterCalls calls;
    // Held by pointer so that it can be destroyed in the middle of the call, while the repository
    // double lives on.
    auto service = std::make_unique<NewsletterMachineService>(calls);
    service->send(Command::input(Input::FETCH_REQUEST()));
    QTRY_COMPARE(calls.lists.size(), std::size_t(1));
    // Copied before the service goes; a future shares its state, so the copies can still be asked
    // afterwards.
    const QList<QFuture<void>> effects = service->tasks();
    QCOMPARE(effects.size(), 1);

    service.reset();
    calls.lists.front().addResult(QList<Newsletter>{Newsletter{u"weekly"_qs, u"t1"_qs, false}});
    calls.lists.front().finish();
    // Lets anything queued by the finished promise run, so that an update of the destroyed service
    // would happen here.
    QCoreApplication::processEvents();
    // Cancelled alone is not enough, as a cancelled future can still be running; whoever waits on
    // it needs it finished as well.
    QVERIFY(effects.first().isFinished());
    QVERIFY(effects.first().isCanceled());
}

QTEST_GUILESS_MAIN(TestNewsletter)
#include "test_newsletter.moc"
