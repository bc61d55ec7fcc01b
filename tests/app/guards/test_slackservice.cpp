// The Slack calls as they reach the wire (method, path, headers, body), refused unsent while signed out or
// with a query that would not stay one URL, their replies decoded, and the registration's whole round trip
// against the stand-in server.
#include "app/account/KairuNetworkManager.h"
#include "app/account/ScriptedResponder.h"
#include "app/account/types/StoredAccount.h"
#include "app/guards/KairuSlackService.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/ServerTestSupport.h"

#include <QUrlQuery>
#include <QtTest>
#include <functional>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

using RawResult = tl::expected<QByteArray, RequestError>;
using Call = std::function<QFuture<RawResult>(KairuSlackService&)>;

// The service over the real client of a signed-in device.
struct ServiceFixture
{
    // Leaves the client ready to send: a token in the account store and the signed-in flag set.
    // Tests that need the signed-out state turn the flag off again afterwards.
    explicit ServiceFixture(const QString& baseURL, const QString& token = QStringLiteral("tok-1"))
        : scheduler(clock), client(QUrl(baseURL), scheduler)
    {
        // The in-memory store has to be in place before the token is saved on the next line, so
        // that the token goes there and not to the store of the machine running the test.
        setAccountSecretStore(SecretStore::inMemory());
        accessTokenRepository()->save(token);
        client.setIsLoggedIn(true);
    }

    // The order of these members matters. Each is built from one above it: the scheduler from the
    // clock, the client from the scheduler, the service from the client. They are destroyed in
    // reverse, so none outlives what it refers to.
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    KairuSlackService service{client};
};

// Runs the event loop until the future finishes, for up to 20 seconds, then hands out its result.
template <class T> T await(const QFuture<T>& future)
{
    // The macro leaves its enclosing function with a bare return when it fails, which would not
    // compile in a function returning T; the void lambda gives it something to return from.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000); }();
    return future.result();
}

// Every call as raw bytes, so one table covers the four (the list's bytes are its encoding again).
QFuture<RawResult> getSlackRaw(KairuSlackService& service)
{
    // The other calls already answer with raw bytes. Here the decoded teams are encoded again so
    // that the type matches, and an error passes through unchanged, which lets
    // signedOutSendsNothing() compare it like the rest.
    return service.getSlack().then(
        [](const tl::expected<QList<SlackSchema>, RequestError>& teams) -> RawResult {
            if (!teams)
                return tl::unexpected(teams.error());
            return encoder().encode(*teams).value_or(QByteArray());
        });
}

} // namespace

// Lets the test table hold a std::function in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(Call)

class TestSlackService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calls_data();
    // Qt Test pairs a test with the function of the same name plus _data, so the shared table
    // needs a forwarder for each test that uses it.
    void requestsOnTheWire_data() { calls_data(); }
    void requestsOnTheWire();
    void signedOutSendsNothing_data() { calls_data(); }
    void signedOutSendsNothing();
    void malformedQueryIsNotSent_data();
    void malformedQueryIsNotSent();
    void listReply_data();
    void listReply();
    void registrationRoundTrip();
};

// Each row holds a call and the request it should produce. The signed-out test runs the same rows
// but fetches only the call.
void TestSlackService::calls_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    // The query arrives already encoded and must go out as it is: %2F stays %2F, neither decoded
    // to a slash nor encoded again to %252F.
    QTest::newRow("register token") << Call([](KairuSlackService& s) {
        return s.registerSlackToken("code=ab%2Fc&state=9");
    }) << QByteArray("GET") << "/v1/slack/register-token?code=ab%2Fc&state=9"
                                    << QByteArray();
    // With an empty query the question mark still goes out.
    QTest::newRow("register, empty query")
        << Call([](KairuSlackService& s) { return s.registerSlackToken(""); }) << QByteArray("GET")
        << "/v1/slack/register-token?" << QByteArray();
    QTest::newRow("list") << Call(getSlackRaw) << QByteArray("GET") << "/v1/slack" << QByteArray();
    QTest::newRow("switch off") << Call([](KairuSlackService& s) {
        return s.updateSlack("T1", UpdateSlackPayload{false});
    }) << QByteArray("POST") << "/v1/slack/T1"
                                << QByteArray(R"({"is_enabled":false})");
    // Unlike the query, a team id is plain text and gets escaped. The slash becomes %2F, so the id
    // remains one path segment.
    QTest::newRow("switch on, an id with a slash")
        << Call([](KairuSlackService& s) { return s.updateSlack("T/1", UpdateSlackPayload{true}); })
        << QByteArray("POST") << "/v1/slack/T%2F1" << QByteArray(R"({"is_enabled":true})");
    QTest::newRow("delete") << Call([](KairuSlackService& s) { return s.deleteSlack("T1"); })
                            << QByteArray("DELETE") << "/v1/slack/T1" << QByteArray();
    // Unescaped, this id would end the path at T and turn the rest into a query, so the request
    // would name another team.
    QTest::newRow("delete, an id with a query mark")
        << Call([](KairuSlackService& s) { return s.deleteSlack("T?x=1"); }) << QByteArray("DELETE")
        << "/v1/slack/T%3Fx%3D1" << QByteArray();
}

void TestSlackService::requestsOnTheWire()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    ScriptedResponder responder;
    // An empty JSON array suits every row: the list call has to decode its reply, and the calls
    // that answer with raw bytes succeed with it as well.
    responder.reply({200, "[]", {}});
    ServiceFixture f(responder.baseURL());

    QVERIFY(await(call(f.service)).has_value());
    QCOMPARE(responder.requests().size(), 1);
    const RecordedRequest& sent = responder.requests().at(0);
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, path);
    QCOMPARE(sent.body, body);
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-1"));
    QVERIFY(sent.hasHeader("bundle-id"));
    QVERIFY(!sent.header("source").isEmpty());
    const bool post = method == "POST";
    // Only the POST rows have a body, and only they carry these two headers. For GET and DELETE
    // both must read as empty.
    QCOMPARE(sent.header("Content-Type"), post ? QByteArray("application/json") : QByteArray());
    QCOMPARE(sent.header("Accept"), post ? QByteArray("application/json") : QByteArray());
}

void TestSlackService::signedOutSendsNothing()
{
    QFETCH(Call, call);
    ScriptedResponder responder;
    responder.reply({200, "[]", {}});
    ServiceFixture f(responder.baseURL());
    // The token saved by the fixture stays in the store, so the flag alone is what holds the
    // request back.
    f.client.setIsLoggedIn(false);

    const QFuture<RawResult> answered = call(f.service);
    QVERIFY(answered.isFinished()); // at once, not after a round trip
    QCOMPARE(answered.result(), RawResult(tl::unexpected(RequestError::unknown)));
    // Gives a request that had been queued in spite of the error a turn to go out, so that the
    // empty list below means something.
    QCoreApplication::processEvents();
    QVERIFY(responder.requests().isEmpty());
}

void TestSlackService::malformedQueryIsNotSent_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("fragment") << "code=1#frag";
    QTest::newRow("blank") << "code=1 2";
    QTest::newRow("tab") << "code=1\t";
    QTest::newRow("newline") << "code=1\r\nHost: x";
    QTest::newRow("not ASCII") << "code=é";
    // An escape needs two hex digits after the percent sign: this one has a single digit, and the
    // next row has two characters that are not hex.
    QTest::newRow("broken escape") << "code=%2";
    QTest::newRow("escape of non-hex") << "code=%zz";
    // "code=" is 5 characters, so 5 + 4092 = 4097, one more than the 4096 allowed.
    QTest::newRow("over 4 KiB") << "code=" + QString(4092, u'a');
}

void TestSlackService::malformedQueryIsNotSent()
{
    QFETCH(QString, query);
    ScriptedResponder responder;
    responder.reply({200, "{}", {}});
    ServiceFixture f(responder.baseURL());
    const RawResult answered = await(f.service.registerSlackToken(query));
    // A kind of its own, apart from the unknown error given while signed out, so a caller can tell
    // a bad query from a missing sign-in.
    QCOMPARE(answered, RawResult(tl::unexpected(RequestError::refusedURL)));
    QCoreApplication::processEvents();
    QVERIFY(responder.requests().isEmpty());
    // The longest query taken still goes out.
    QVERIFY(await(f.service.registerSlackToken("code=" + QString(4091, u'a'))).has_value());
    // 5 + 4091 = 4096 characters is exactly the limit and is accepted. The count of one also shows
    // that the refused query was not sent late, alongside this one.
    QCOMPARE(responder.requests().size(), 1);
}

void TestSlackService::listReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("errorKind");
    QTest::addColumn<QString>("description");
    // Marks the rows that should succeed. The error kinds are cast to int so that one column can
    // hold either a kind or this value.
    const int none = -1;
    QTest::newRow("two teams") << 200
                               << QByteArray(R"([{"is_enabled":true,"team_id":"T1","team_name":"A"},)"
                                             R"({"is_enabled":false,"team_id":"T2","team_name":"B","x":0}])")
                               << 2 << none << "";
    QTest::newRow("empty") << 200 << QByteArray("[]") << 0 << none << "";
    // Status 200 is not enough for success: a body that does not decode is reported as a decoding
    // error.
    QTest::newRow("one team without its name") << 200 << QByteArray(R"([{"is_enabled":true,"team_id":"T1"}])")
                                               << 0 << int(RequestError::Kind::decoding) << "";
    // For this status the message in the reply's body becomes the error's description.
    QTest::newRow("server's message") << 404 << QByteArray(R"({"message":"No such Slack team"})") << 0
                                      << int(RequestError::Kind::not200) << "No such Slack team";
    // The body has no message here, so the description is the client's own text for this kind of
    // error.
    QTest::newRow("unauthorised") << 401 << QByteArray("{}") << 0 << int(RequestError::Kind::unauthorized)
                                  << "Unauthorized error";
}

void TestSlackService::listReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, teams);
    QFETCH(int, errorKind);
    QFETCH(QString, description);
    ScriptedResponder responder;
    responder.reply({status, body, {}});
    ServiceFixture f(responder.baseURL());
    const auto answered = await(f.service.getSlack());
    // A negative kind means success. Such rows check only the number of teams and return before
    // the error checks, which would have no error to read.
    if (errorKind < 0) {
        QVERIFY(answered.has_value());
        QCOMPARE(answered->size(), teams);
        return;
    }
    QVERIFY(!answered);
    QCOMPARE(int(answered.error().kind()), errorKind);
    // An empty description in the table means that the text is not checked for that row, not that
    // it should be empty.
    if (!description.isEmpty())
        QCOMPARE(answered.error().localizedDescription(), description);
}

// The page sends the browser to the registration address; the browser comes back on the app's scheme, whose
// query the service hands to the server with the account's token.
void TestSlackService::registrationRoundTrip()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    srv::HttpClient http(server.httpPort());
    const auto device = srv::signIn(http, server.outboxPath(), u"nell@example.com"_qs);
    QVERIFY(device);
    // The service signs its calls with the token this device was given, so the server ties the
    // registration to the account just signed in.
    ServiceFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()), device->accessToken);

    const srv::Response page = http.get(KairuEndpoint::registerSlackTeam().path());
    // The redirect is read, not followed: its target has the app's own scheme, and its query holds
    // what the service needs next.
    QCOMPARE(page.status, 302);
    const QUrl callback(QString::fromUtf8(page.location));
    QCOMPARE(callback.scheme(), u"kairu"_qs);
    // FullyEncoded keeps the percent escapes in place. The service sends the query as given and
    // refuses blanks or characters outside ASCII, so a decoded query could be refused or change
    // its meaning.
    QVERIFY(await(f.service.registerSlackToken(callback.query(QUrl::FullyEncoded))).has_value());
    const auto again = await(f.service.registerSlackToken(callback.query(QUrl::FullyEncoded)));
    QVERIFY(!again);
    QCOMPARE(again.error().code(), 400); // a code is used once

    auto teams = await(f.service.getSlack());
    QVERIFY(teams);
    // The refused second attempt has added nothing: there is still one team.
    QCOMPARE(teams->size(), 1);
    const SlackSchema team = teams->at(0);
    QCOMPARE(team.teamName, u"Stand-in team 1"_qs);
    QVERIFY(team.isEnabled);
    QVERIFY(await(f.service.updateSlack(team.teamId, UpdateSlackPayload{false})).has_value());
    // The update changes the flag alone; the team keeps its id and name and stays in the list
    // while switched off.
    QCOMPARE(await(f.service.getSlack()).value(), (QList<SlackSchema>{{false, team.teamId, team.teamName}}));
    QVERIFY(await(f.service.deleteSlack(team.teamId)).has_value());
    QCOMPARE(await(f.service.getSlack()).value(), QList<SlackSchema>{});
    // Deleting is not silent when repeated: the second call fails, and the server's message
    // reaches the caller as the error's description.
    const auto missing = await(f.service.deleteSlack(team.teamId));
    QVERIFY(!missing);
    QCOMPARE(missing.error().localizedDescription(), u"No such Slack team"_qs);
}

QTEST_GUILESS_MAIN(TestSlackService)
#include "test_slackservice.moc"
