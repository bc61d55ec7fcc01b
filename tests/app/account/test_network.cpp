#include "ScriptedResponder.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/RefreshTokenActor.h"
#include "app/account/types/StoredAccount.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/ServerTestSupport.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

// Lets an endpoint be a column of the wire table below.
Q_DECLARE_METATYPE(kairu::KairuEndpoint)

namespace {

// Spins the event loop until the future is done, since replies arrive only while events are
// handled. The QTRY macro leaves its function with a bare `return` on failure, which a function
// returning T cannot contain, so it sits in a lambda of its own. The limit of 20 seconds is real
// time, not the manual clock of the fixture.
template <class T> T awaited(const QFuture<T>& future)
{
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000); }();
    return future.result();
}

// Comparing parsed objects makes key order and spacing irrelevant. Input that is not a JSON object
// gives an empty object.
QJsonObject jsonObject(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Every log line written while it lives, in any category.
class LogCapture
{
public:
    // Installing a handler returns the one before it, which is kept for the destructor to put
    // back. The lines are shared by all instances and cleared here, so only one capture should
    // live at a time.
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_lines.clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Whether any line holds one of `secrets`.
    static bool mentionsAny(const QStringList& secrets)
    {
        // An empty secret is skipped because every string contains the empty one, and the check
        // would then report a leak for any line at all.
        for (const QString& line : s_lines)
            for (const QString& secret : secrets)
                if (!secret.isEmpty() && line.contains(secret))
                    return true;
        return false;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // The category may be null, so it is replaced by an empty text before the conversion. The
        // line is only recorded, not passed on to the previous handler.
        s_lines.append(QString::fromLatin1(context.category ? context.category : "") + u' ' + message);
    }
    QtMessageHandler m_previous;
    // Static because Qt takes a plain function pointer as handler and gives it no object to write
    // to.
    static inline QStringList s_lines;
};

// A client of a loopback peer, on virtual time, with the account's tokens in memory.
struct ClientFixture
{
    // The store is replaced before a test touches a token repository, so tokens must be saved
    // after the fixture is built. The client starts as signed in, since otherwise most endpoints
    // would be held back; tests of the signed-out state switch this off.
    explicit ClientFixture(const QString& baseURL) : scheduler(clock), client(QUrl(baseURL), scheduler)
    {
        setAccountSecretStore(SecretStore::inMemory());
        client.setIsLoggedIn(true);
    }

    // Installs the app's refresher over the client; counts its outcomes.
    void installRefresher()
    {
        // The first callback receives the new access token, the second reports a reset and here
        // only counts it. Both capture `this`, so the fixture must stay where it is, neither
        // copied nor moved, while the client can still call them.
        client.setRefreshTokenActor(makeRefreshTokenActor(authentication, refreshTokenRepository(),
                                                          {[this](const QString& token) {
                                                               ++refreshed;
                                                               // The token has to be stored by the time the retry
                                                               // is built, because the retry takes its
                                                               // Authorization header from this repository.
                                                               accessTokenRepository()->save(token);
                                                           },
                                                           [this] { ++resets; }}));
    }

    // The order of these members matters: the scheduler is built on the clock, the client on the
    // scheduler and the repository on the client. They are destroyed in reverse, so none outlives
    // what it was built on.
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    KairuAuthenticationAPIRepository authentication{client};
    int refreshed = 0;
    // Counts calls of the reset callback, not failed refreshes: two calls waiting for one failed
    // refresh give 2.
    int resets = 0;
};

} // namespace

// Each test builds its own client, and its own peer where it needs one, so none relies on what an
// earlier one left.
class TestNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endpointsOnTheWire_data();
    void endpointsOnTheWire();
    void gateWhileSignedOut();
    void noServerSendsNothing();
    void statusMapping_data();
    void statusMapping();
    void decodedReplyOfWrongShape();
    void silentServerTimesOutOnVirtualTime();
    void plainHttpOnlyToLoopback_data();
    void plainHttpOnlyToLoopback();
    void refreshEndpointForbiddenIsAFailedRefresh();
    void retryForbiddenAgainResetsOnce();
    void retryFailingOtherwiseKeepsTheSession();
    void accountCallsAgainstServer();
    void expiredTokenRefreshesOnceForConcurrentCalls();
    void failedRefreshResetsOncePerWaitingCall();
    void unknownTokenIsUnauthorizedWithoutRefresh();
};

// One row per endpoint, with the path as it must look once encoded. Ids placed in the path are
// escaped, and bodies that are JSON objects are later compared by content, not by bytes.
void TestNetwork::endpointsOnTheWire_data()
{
    QTest::addColumn<KairuEndpoint>("endpoint");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // empty: no body and no content headers

    const QByteArray none;
    QTest::newRow("requestLogin") << KairuEndpoint::requestLogin(u"a@b.c"_qs) << QByteArray("POST")
                                  << u"/auth/request-password"_qs << QByteArray(R"({"email":"a@b.c"})");
    QTest::newRow("login") << KairuEndpoint::login(u"C0DE"_qs) << QByteArray("POST") << u"/auth/login"_qs
                           << QByteArray(R"({"verification_token":"C0DE"})");
    QTest::newRow("refresh") << KairuEndpoint::invalidateAccessToken(u"r1"_qs) << QByteArray("POST")
                             << u"/token/refresh"_qs << QByteArray(R"({"refresh_token":"r1"})");
    // The token is part of the path and only the flag is in the body. The slash in `dev/1 2`
    // becomes %2F and the blank %20; a bare slash would add another path segment.
    QTest::newRow("updateDeviceToken")
        << KairuEndpoint::updateDeviceToken({u"dev/1 2"_qs, true}) << QByteArray("PUT")
        << u"/v1/push-notification-token/dev%2F1%202"_qs << QByteArray(R"({"enabled":true})");
    QTest::newRow("registerDeviceToken")
        << KairuEndpoint::registerDeviceToken({u"t"_qs, u"Desk"_qs}) << QByteArray("POST")
        << u"/v1/push-notification-token"_qs << QByteArray(R"({"device_name":"Desk","token":"t"})");
    QTest::newRow("registerUpdateLA")
        << KairuEndpoint::registerUpdateLiveActivitiesToken(u"u"_qs) << QByteArray("POST")
        << u"/v1/apple/live-activities-token/update"_qs << QByteArray(R"({"token":"u"})");
    QTest::newRow("deleteUpdateLA") << KairuEndpoint::deleteUpdateLiveActivitiesToken(u"u"_qs)
                                    << QByteArray("DELETE") << u"/v1/apple/live-activities-token/update/u"_qs
                                    << none;
    // Unescaped, the question mark would end the path and start a query.
    QTest::newRow("deleteStartLA") << KairuEndpoint::deleteStartLiveActivitiesToken(u"s?x"_qs)
                                   << QByteArray("DELETE")
                                   << u"/v1/apple/live-activities-token/start/s%3Fx"_qs << none;
    QTest::newRow("registerStartLA") << KairuEndpoint::registerStartLiveActivitiesToken(u"s"_qs)
                                     << QByteArray("POST") << u"/v1/apple/live-activities-token/start"_qs
                                     << QByteArray(R"({"token":"s"})");
    QTest::newRow("sync") << KairuEndpoint::sync(R"({"events":[]})") << QByteArray("POST") << u"/v1/sync"_qs
                          << QByteArray(R"({"events":[]})");
    // This body is an array, so the test compares it byte by byte.
    QTest::newRow("legacySync") << KairuEndpoint::legacySync("[]") << QByteArray("POST") << u"/v0/sync"_qs
                                << QByteArray("[]");
    QTest::newRow("deleteSlackTeam") << KairuEndpoint::deleteSlackTeam(u"T1"_qs) << QByteArray("DELETE")
                                     << u"/v1/slack/T1"_qs << none;
    QTest::newRow("updateSlack on") << KairuEndpoint::updateSlack(u"T1"_qs, {true}) << QByteArray("POST")
                                    << u"/v1/slack/T1"_qs << QByteArray(R"({"is_enabled":true})");
    QTest::newRow("updateSlack off") << KairuEndpoint::updateSlack(u"T1"_qs, {false}) << QByteArray("POST")
                                     << u"/v1/slack/T1"_qs << QByteArray(R"({"is_enabled":false})");
    // Here the argument is a ready-made query and goes out as it is, with its `&` and `=`
    // unescaped.
    QTest::newRow("registerSlackToken")
        << KairuEndpoint::registerSlackToken(u"code=1&state=2"_qs) << QByteArray("GET")
        << u"/v1/slack/register-token?code=1&state=2"_qs << none;
    // A POST without a body. The test goes by the method, so both content headers are still
    // expected.
    QTest::newRow("unsubscribeNewsletter")
        << KairuEndpoint::unsubscribeNewsletter(u"n"_qs) << QByteArray("POST")
        << u"/newsletter/unsubscribe/n"_qs << QByteArray();
    QTest::newRow("subscribeNewsletter") << KairuEndpoint::subscribeNewsletter(u"n"_qs) << QByteArray("POST")
                                         << u"/newsletter/subscribe/n"_qs << QByteArray();
    QTest::newRow("userDetails") << KairuEndpoint::userDetails() << QByteArray("GET") << u"/user/detail"_qs
                                 << none;
    QTest::newRow("getDeviceToken") << KairuEndpoint::getDeviceToken() << QByteArray("GET")
                                    << u"/v1/push-notification-token"_qs << none;
    QTest::newRow("getAllSlack") << KairuEndpoint::getAllSlack() << QByteArray("GET") << u"/v1/slack"_qs
                                 << none;
    QTest::newRow("registerSlackTeam") << KairuEndpoint::registerSlackTeam() << QByteArray("GET")
                                       << u"/v1/slack/register-team?variant=apple"_qs << none;
    QTest::newRow("deleteAccount is a GET")
        << KairuEndpoint::deleteAccount() << QByteArray("GET") << u"/v1/user/delete"_qs << none;
    QTest::newRow("getNewsletter") << KairuEndpoint::getNewsletter() << QByteArray("GET")
                                   << u"/newsletters"_qs << none;
}

// Method, path, the three header fields and the body, as the server receives them.
void TestNetwork::endpointsOnTheWire()
{
    QFETCH(KairuEndpoint, endpoint);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // No reply is scripted, so this also relies on the responder's default answer counting as a
    // success.
    ScriptedResponder responder;
    ClientFixture f(responder.baseURL());
    accessTokenRepository()->save(u"tok-1"_qs);

    QVERIFY(awaited(f.client.request(endpoint)).has_value());
    QCOMPARE(responder.requests().size(), 1);
    const RecordedRequest& sent = responder.requests().constFirst();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, path);
    // Every row expects the stored token, even the sign-in endpoints.
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-1"));
    // This field only has to be present and may be empty, while `source` must have a value.
    QVERIFY(sent.hasHeader("bundle-id"));
    QVERIFY(!sent.header("source").isEmpty());
    // Content headers are tied to the method: POST and PUT carry both, GET and DELETE neither. For
    // a missing header the comparison is with an empty value.
    const bool post = method == "POST" || method == "PUT";
    QCOMPARE(sent.header("Content-Type"), post ? QByteArray("application/json") : QByteArray());
    QCOMPARE(sent.header("Accept"), post ? QByteArray("application/json") : QByteArray());
    // Objects are parsed first, as their key order carries no meaning. Anything else, the empty
    // body included, must match exactly.
    if (body.startsWith('{'))
        QCOMPARE(jsonObject(sent.body), jsonObject(body));
    else
        QCOMPARE(sent.body, body);
}

// Signed out, only the five always-sent endpoints reach the wire; the rest end with `unknown`.
void TestNetwork::gateWhileSignedOut()
{
    ScriptedResponder responder;
    ClientFixture f(responder.baseURL());
    // The fixture starts out signed in, so the gate has to be closed explicitly.
    f.client.setIsLoggedIn(false);
    const QList<KairuEndpoint> held{KairuEndpoint::sync("{}"), KairuEndpoint::registerDeviceToken({}),
                                    KairuEndpoint::getNewsletter(),
                                    KairuEndpoint::subscribeNewsletter(u"n"_qs)};
    for (const auto& endpoint : held) {
        const auto result = awaited(f.client.request(endpoint));
        QVERIFY(!result && result.error() == RequestError::unknown);
    }
    // Checked before the second list is sent, because the responder keeps adding to its record.
    // The count at the end then belongs to the second list alone.
    QVERIFY(responder.requests().isEmpty());

    const QList<KairuEndpoint> always{KairuEndpoint::requestLogin(u"a@b.c"_qs), KairuEndpoint::login(u"c"_qs),
                                      KairuEndpoint::invalidateAccessToken(u"r"_qs),
                                      KairuEndpoint::userDetails(), KairuEndpoint::deleteAccount()};
    for (const auto& endpoint : always)
        QVERIFY(awaited(f.client.request(endpoint)).has_value());
    QCOMPARE(responder.requests().size(), always.size());
}

// The client is built by hand because the fixture always sets a base URL. Login passes the gate in
// either state, so the error can only come from the missing server.
void TestNetwork::noServerSendsNothing()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    KairuNetworkManager client(scheduler);
    client.setIsLoggedIn(true);
    const auto result = awaited(client.request(KairuEndpoint::login(u"c"_qs)));
    QVERIFY(!result && result.error() == RequestError::networkRequestAvoided);
}

// Maps a status, a body and an optional Location to an outcome. Only the kind `not200` keeps the
// status as its code; the other failures here report 0.
void TestNetwork::statusMapping_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("location"); // empty: no header
    QTest::addColumn<int>("kind");            // -1: success
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected"); // the body returned, or the payload's message

    using K = RequestError::Kind;
    QTest::newRow("200") << 200 << QByteArray(R"({"a":1})") << QByteArray() << -1 << 0
                         << QByteArray(R"({"a":1})");
    QTest::newRow("200 empty") << 200 << QByteArray() << QByteArray() << -1 << 0 << QByteArray();
    QTest::newRow("204") << 204 << QByteArray() << QByteArray() << -1 << 0 << QByteArray();
    // A redirect counts as a success. Its target is returned as a JSON string, so the quotes
    // belong to the expected body.
    QTest::newRow("302 absolute") << 302 << QByteArray() << QByteArray("https://example.com/next?a=1") << -1
                                  << 0 << QByteArray(R"("https://example.com/next?a=1")");
    QTest::newRow("302 no location") << 302 << QByteArray() << QByteArray() << int(K::unknown) << 0
                                     << QByteArray();
    // The bracket of the IPv6 host is never closed, so this does not parse as a URL.
    QTest::newRow("302 not a url") << 302 << QByteArray() << QByteArray("http://[::1") << int(K::unknown) << 0
                                   << QByteArray();
    // The message in the body is not expected in the error: a 401 is reported by its kind alone.
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"no"})") << QByteArray() << int(K::unauthorized)
                         << 0 << QByteArray();
    QTest::newRow("500 message only") << 500 << QByteArray(R"({"message":"Boom"})") << QByteArray()
                                      << int(K::not200) << 500 << QByteArray("Boom");
    // Further keys do no harm, and the message is the one that is shown.
    QTest::newRow("410 both keys") << 410 << QByteArray(R"({"message":"Gone","detail":"d","x":1})")
                                   << QByteArray() << int(K::not200) << 410 << QByteArray("Gone");
    // An error body that cannot be read as a payload turns into a decoding error, and the 500 is
    // no longer visible in the code.
    QTest::newRow("500 html") << 500 << QByteArray("<html>down</html>") << QByteArray() << int(K::decoding)
                              << 0 << QByteArray();
    // `message` is required: a payload with only `detail` fails to decode.
    QTest::newRow("400 detail only") << 400 << QByteArray(R"({"detail":"d"})") << QByteArray()
                                     << int(K::decoding) << 0 << QByteArray();
}

void TestNetwork::statusMapping()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, location);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    ScriptedResponder responder;
    ScriptedReply reply{status, body, {}};
    // Adding the header only when the row has a value keeps "no Location" apart from an empty one.
    if (!location.isEmpty())
        reply.headers.append({"Location", location});
    responder.reply(reply);
    ClientFixture f(responder.baseURL());

    const auto result = awaited(f.client.request(KairuEndpoint::getNewsletter()));
    QCOMPARE(responder.requests().size(), 1); // a redirect is never followed
    if (kind < 0) {
        QVERIFY(result.has_value());
        QCOMPARE(*result, expected);
        return;
    }
    QVERIFY(!result);
    QCOMPARE(int(result.error().kind()), kind);
    QCOMPARE(result.error().code(), code);
    // Rows without an expected text leave message and data unchecked. Where there is one, the
    // error must also keep the raw body: for the 410 row all three keys, though the description is
    // just "Gone".
    if (!expected.isEmpty()) {
        QCOMPARE(result.error().localizedDescription(), QString::fromUtf8(expected));
        QCOMPARE(result.error().data(), std::optional<QByteArray>(body));
    }
}

void TestNetwork::decodedReplyOfWrongShape()
{
    ScriptedResponder responder;
    ClientFixture f(responder.baseURL());
    // An empty body, an array, and an object whose id is a number. All come with status 200, so
    // the request itself succeeds and the failure arises in turning the body into a user.
    for (const QByteArray& body : {QByteArray(), QByteArray("[]"), QByteArray(R"({"id":1,"email":"x"})")}) {
        responder.reply({200, body, {}});
        const auto user = awaited(f.authentication.getUserDetail());
        QVERIFY(!user);
        QCOMPARE(user.error().kind(), RequestError::Kind::decoding);
    }
}

void TestNetwork::silentServerTimesOutOnVirtualTime()
{
    ScriptedResponder responder;
    // Returning no reply leaves the request unanswered, so only the timeout can end it.
    responder.setScript([](const RecordedRequest&) { return std::nullopt; });
    ClientFixture f(responder.baseURL());
    const auto future = f.client.request(KairuEndpoint::getNewsletter());
    // Waits in real time until the request has arrived. Only then is the clock moved, so the
    // timeout meets a request that is truly under way.
    QTRY_COMPARE(responder.requests().size(), 1);
    // One second before the limit the call must still be open. Handling events first gives a
    // timeout that came too early the chance to show. The next second reaches the limit exactly,
    // since the manual clock moves only when told to.
    f.scheduler.advance(NetworkManager::transferTimeout - std::chrono::seconds(1));
    QCoreApplication::processEvents();
    QVERIFY(!future.isFinished());
    f.scheduler.advance(std::chrono::seconds(1));
    const auto result = awaited(future);
    QVERIFY(!result);
    QCOMPARE(result.error(), RequestError::transport(QNetworkReply::TimeoutError));
}

// Both scheme and host decide: https may go anywhere, http only to the local machine, and other
// schemes nowhere, not even to loopback.
void TestNetwork::plainHttpOnlyToLoopback_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << u"https://api.example.com/x"_qs << true;
    QTest::newRow("http loopback v4") << u"http://127.0.0.1:8080/x"_qs << true;
    QTest::newRow("http loopback v6") << u"http://[::1]:8080/x"_qs << true;
    QTest::newRow("http localhost") << u"http://localhost/x"_qs << true;
    QTest::newRow("http remote") << u"http://api.example.com/x"_qs << false;
    // Starts with the text of a loopback address but is an ordinary domain name. A check by prefix
    // would accept it.
    QTest::newRow("http lookalike") << u"http://127.0.0.1.example.com/x"_qs << false;
    QTest::newRow("ftp") << u"ftp://127.0.0.1/x"_qs << false;
}

void TestNetwork::plainHttpOnlyToLoopback()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(NetworkManager::isAllowedURL(QUrl(url)), allowed);
    // Allowed addresses have no peer here, so only the refused ones go on to a request.
    if (allowed)
        return;
    ClientFixture f(url.section(u'/', 0, 2));
    const auto result = awaited(f.client.request(KairuEndpoint::userDetails()));
    QVERIFY(!result && result.error() == RequestError::refusedURL);
}

// A 403 to the refresh itself ends the refresh: the call fails once, nothing loops.
void TestNetwork::refreshEndpointForbiddenIsAFailedRefresh()
{
    ScriptedResponder responder;
    // The same answer serves both the first call and the refresh that follows it.
    responder.reply({403, R"({"message":"expired"})", {}});
    ClientFixture f(responder.baseURL());
    f.installRefresher();
    const auto result = awaited(f.client.request(KairuEndpoint::userDetails()));
    QVERIFY(!result && result.error() == RequestError::unknown);
    // The call and one refresh. A third request would mean a retry without a new token or a second
    // refresh.
    QCOMPARE(responder.requests().size(), 2);
    QCOMPARE(responder.requests().at(1).path, u"/token/refresh"_qs);
    // Waited for, because the reset may arrive after the call's own result.
    QTRY_COMPARE(f.resets, 1);
    QCOMPARE(f.refreshed, 0);
}

// The new token is stored before the retry is built; a second 403 ends the call without another refresh.
void TestNetwork::retryForbiddenAgainResetsOnce()
{
    ScriptedResponder responder;
    // Answers by path: the refresh succeeds, while every other request is refused whatever token
    // it carries.
    responder.setScript([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path == u"/token/refresh")
            return ScriptedReply{200, R"({"access_token":"new-token"})", {}};
        return ScriptedReply{403, R"({"message":"expired"})", {}};
    });
    ClientFixture f(responder.baseURL());
    accessTokenRepository()->save(u"old-token"_qs);
    f.installRefresher();
    const auto result = awaited(f.client.request(KairuEndpoint::getNewsletter()));
    QVERIFY(!result && result.error() == RequestError::unknown);
    // The first try, the refresh and the retry, in this order; the indexes below depend on it.
    QCOMPARE(responder.requests().size(), 3);
    QCOMPARE(responder.requests().at(0).header("Authorization"), QByteArray("Bearer old-token"));
    QCOMPARE(responder.requests().at(2).header("Authorization"), QByteArray("Bearer new-token"));
    // The refresh itself worked, so it is counted, and the reset comes from the refused retry.
    QCOMPARE(f.refreshed, 1);
    QTRY_COMPARE(f.resets, 1);
}

// Only a 403 on the retry ends the session. Another failure goes to the caller with its own status
// and message.
void TestNetwork::retryFailingOtherwiseKeepsTheSession()
{
    ScriptedResponder responder;
    int calls = 0;
    responder.setScript([&calls](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path == u"/token/refresh")
            return ScriptedReply{200, R"({"access_token":"new-token"})", {}};
        // The refresh has returned above and is not counted. The first call gets the 403 that
        // starts the refresh, and its retry gets 503.
        return ++calls == 1 ? ScriptedReply{403, R"({"message":"expired"})", {}}
                            : ScriptedReply{503, R"({"message":"Down for a moment"})", {}};
    });
    ClientFixture f(responder.baseURL());
    f.installRefresher();
    const auto result = awaited(f.client.request(KairuEndpoint::getNewsletter()));
    QVERIFY(!result);
    QCOMPARE(result.error().code(), 503);
    QCOMPARE(result.error().localizedDescription(), u"Down for a moment"_qs);
    // Lets a reset that is still queued run, so that the zero below means something.
    QCoreApplication::processEvents();
    QCOMPARE(f.resets, 0);
    QCOMPARE(accessTokenRepository()->get(), u"new-token"_qs);
}

// The authentication repository against the stand-in server, from the code in the outbox to deletion.
void TestNetwork::accountCallsAgainstServer()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    ClientFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    // Asking for a code, logging in and reading the user must all work before the client counts as
    // signed in.
    f.client.setIsLoggedIn(false);
    const QString email = u"ada@example.com"_qs;

    QVERIFY(awaited(f.authentication.requestLogin(email)).has_value());
    // A wrong code is an ordinary server error, not `unauthorized`. It does not use up the real
    // code, which is accepted next.
    const auto wrong = awaited(f.authentication.login(u"WRONGCODE1"_qs));
    QVERIFY(!wrong && wrong.error().kind() == RequestError::Kind::not200);
    const auto dto = awaited(f.authentication.login(srv::lastCode(server.outboxPath(), email)));
    QVERIFY(dto.has_value());
    QCOMPARE(dto->email, email);
    QVERIFY(!dto->accessToken.isEmpty() && !dto->refreshToken.isEmpty());
    // The repository only returns tokens. Storing them is up to the caller, and the calls below
    // need the access token.
    accessTokenRepository()->save(dto->accessToken);
    refreshTokenRepository()->save(dto->refreshToken);

    const auto user = awaited(f.authentication.getUserDetail());
    QVERIFY(user.has_value());
    QCOMPARE(*user, dto->toUser());

    // The calls below include gated endpoints such as sync, which would otherwise end with
    // `unknown` and never be sent.
    f.client.setIsLoggedIn(true);
    // The order matters: a token is registered before it is updated or deleted.
    const QList<KairuEndpoint> calls{
        KairuEndpoint::registerDeviceToken({u"push-1"_qs, u"Desk"_qs}),
        KairuEndpoint::updateDeviceToken({u"push-1"_qs, false}),
        KairuEndpoint::getDeviceToken(),
        KairuEndpoint::registerUpdateLiveActivitiesToken(u"la-u"_qs),
        KairuEndpoint::deleteUpdateLiveActivitiesToken(u"la-u"_qs),
        KairuEndpoint::registerStartLiveActivitiesToken(u"la-s"_qs),
        KairuEndpoint::deleteStartLiveActivitiesToken(u"la-s"_qs),
        KairuEndpoint::getNewsletter(),
        KairuEndpoint::sync(srv::compact(srv::syncRequest({}))),
        KairuEndpoint::legacySync("[]"),
    };
    for (const auto& endpoint : calls) {
        const auto result = awaited(f.client.request(endpoint));
        // The message can be built even when the check passes, so `error()` is asked only of a
        // result without a value.
        QVERIFY2(result.has_value(), qPrintable(endpoint.path() + u": " +
                                                (result ? QString() : result.error().logDescription())));
    }
    const auto refreshed = awaited(f.authentication.invalidateAccessToken(dto->refreshToken));
    QVERIFY(refreshed.has_value() && !refreshed->accessToken.isEmpty());
    QCOMPARE(accessTokenRepository()->get(), dto->accessToken); // handed back, not stored
    accessTokenRepository()->save(refreshed->accessToken);

    QVERIFY(awaited(f.authentication.requestDeleteAccount()).has_value());
    // After the deletion the account answers 410 with a readable payload, which callers can tell
    // apart from the 401 for an unknown token.
    const auto gone = awaited(f.authentication.getUserDetail());
    QVERIFY(!gone);
    QCOMPARE(gone.error().code(), 410);
    QVERIFY(gone.error().serverErrorPayload().has_value());
}

// Calls that meet an expired access token together share one refresh and are all retried with its token.
void TestNetwork::expiredTokenRefreshesOnceForConcurrentCalls()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    srv::HttpClient http(server.httpPort());
    // Signs in through a separate plain client, so the client under test starts with nothing but
    // the stored tokens.
    const auto device = srv::signIn(http, server.outboxPath(), u"grace@example.com"_qs);
    QVERIFY(device);
    // Started after the sign-in and before the fixture, so it records what the client under test
    // logs.
    LogCapture log;
    ClientFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    accessTokenRepository()->save(device->accessToken);
    refreshTokenRepository()->save(device->refreshToken);
    f.installRefresher();
    // Moves the server's clock, not the client's, one second past the lifetime. The factor turns
    // seconds into milliseconds: a lifetime of 60 would give 61000.
    server.clock.advance(qint64(server.settings.accessTokenLifetime.count() + 1) * 1000);

    // All three are started before the first is awaited, so they meet the expired token together
    // instead of one after another.
    const QList<QFuture<NetworkManager::RawResult>> calls{f.client.request(KairuEndpoint::userDetails()),
                                                          f.client.request(KairuEndpoint::getNewsletter()),
                                                          f.client.request(KairuEndpoint::getDeviceToken())};
    for (const auto& call : calls)
        QVERIFY(awaited(call).has_value());
    QCOMPARE(f.refreshed, 1);
    QCOMPARE(f.resets, 0);
    QVERIFY(accessTokenRepository()->get() != device->accessToken);
    // The actor must be idle again; if it still counted as refreshing, later calls could be left
    // waiting.
    QVERIFY(!f.client.refreshTokenActor()->isRefreshing());
    // Covers the old and the new access token, the refresh token and the address.
    QVERIFY(!LogCapture::mentionsAny(
        {device->accessToken, device->refreshToken, accessTokenRepository()->get(), device->email}));
}

// A refresh that fails sends every waiting call the reset once and ends each with `unknown`.
void TestNetwork::failedRefreshResetsOncePerWaitingCall()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    srv::HttpClient http(server.httpPort());
    const auto device = srv::signIn(http, server.outboxPath(), u"alan@example.com"_qs);
    QVERIFY(device);
    LogCapture log;
    ClientFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    accessTokenRepository()->save(device->accessToken);
    // The access token was valid and has only expired, so a refresh is tried, and this value makes
    // it fail.
    refreshTokenRepository()->save(u"not-a-refresh-token"_qs);
    f.installRefresher();
    server.clock.advance(qint64(server.settings.accessTokenLifetime.count() + 1) * 1000);

    const auto first = f.client.request(KairuEndpoint::userDetails());
    const auto second = f.client.request(KairuEndpoint::getNewsletter());
    for (const auto& call : {first, second}) {
        const auto result = awaited(call);
        QVERIFY(!result && result.error() == RequestError::unknown);
    }
    // One reset for each of the two calls, so the app's reset callback must cope with being called
    // repeatedly.
    QTRY_COMPARE(f.resets, 2);
    QCOMPARE(f.refreshed, 0);
    // A failed refresh does not touch the stored token. Clearing it would be the work of the reset
    // callback, which only counts here.
    QCOMPARE(accessTokenRepository()->get(), device->accessToken);
    QVERIFY(!LogCapture::mentionsAny({device->accessToken, u"not-a-refresh-token"_qs, device->email}));
}

// The server answers 401 to a token it never issued, and 403 to an expired one. Only the 403
// starts a refresh, so this call ends at once.
void TestNetwork::unknownTokenIsUnauthorizedWithoutRefresh()
{
    srv::ServerHarness server;
    QVERIFY2(server.started(), qPrintable(server.error()));
    ClientFixture f(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    accessTokenRepository()->save(u"never-issued"_qs);
    refreshTokenRepository()->save(u"kept"_qs);
    f.installRefresher();
    const auto result = awaited(f.authentication.getUserDetail());
    QVERIFY(!result && result.error() == RequestError::unauthorized);
    QCoreApplication::processEvents();
    // Neither counter can go below zero, so a sum of 0 proves both are 0.
    QCOMPARE(f.refreshed + f.resets, 0);
    QCOMPARE(accessTokenRepository()->get(), u"never-issued"_qs);
    QCOMPARE(refreshTokenRepository()->get(), u"kept"_qs);
}

// Provides the QCoreApplication whose event loop the sockets and replies depend on.
QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
