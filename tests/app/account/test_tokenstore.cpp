/*
 * Drives the token stores and the token service through the real network client and checks what
 * reaches a loopback peer. The fixture signs the client in and scripts the peer to answer 200, or
 * 500 when a request's one-line summary is on the failing list. Queue rows feed calls to a store,
 * wait until it is idle, then compare the requests sent, the token kept and the tokens still
 * waiting. The last test replaces the network with a promise it completes by hand, so that it can
 * destroy the store before the answer arrives.
 */
#include "ScriptedResponder.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/KairuTokenService.h"
#include "app/account/TokenStore.h"
#include "app/account/types/StoredAccount.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The QTRY macro keeps the event loop running while it waits, which lets network replies arrive.
// On failure it executes a bare return, which a function returning T cannot contain, so it sits in
// a void lambda called on the spot.
template <class T> T awaited(const QFuture<T>& future)
{
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000); }();
    return future.result();
}

// "METHOD path token": the token of the body when it has one.
QString summary(const RecordedRequest& request)
{
    QString line = QString::fromLatin1(request.method) + u' ' + request.path;
    // A body that is empty or not a JSON object yields an empty token, so a DELETE without a body
    // ends at its path. A POST to /x with {"token":"A"} gives "POST /x A".
    const QString token = QJsonDocument::fromJson(request.body).object().value(u"token").toString();
    if (!token.isEmpty())
        line += u' ' + token;
    return line;
}

// A signed-in client of a loopback peer that fails the requests whose summary the test names, and the
// standard domain in a temporary folder.
struct TokenFixture
{
    TokenFixture() : scheduler(clock), client(QUrl(responder.baseURL()), scheduler)
    {
        setAccountSecretStore(SecretStore::inMemory());
        accessTokenRepository()->save(u"access"_qs);
        client.setIsLoggedIn(true);
        // The script reads the failing list anew for each request, so a test may fill it after
        // building the fixture. The match covers method, path and token: listing the POST of A
        // leaves the POST of B answered with 200. An entry is not used up, so a repeated request
        // fails again.
        responder.setScript([this](const RecordedRequest& request) -> std::optional<ScriptedReply> {
            if (failing.contains(summary(request)))
                return ScriptedReply{500, R"({"message":"No","detail":"refused"})", {}};
            return ScriptedReply{200, "{}", {}};
        });
    }

    QStringList requests() const
    {
        QStringList out;
        for (const RecordedRequest& request : responder.requests())
            out.append(summary(request));
        return out;
    }

    // Each call builds a new store over the same defaults, which is how the tests imitate a
    // restart of the app: memory starts afresh while the saved token remains. A kind other than
    // push or update gives the start store.
    std::unique_ptr<TokenStore> store(const QString& kind)
    {
        if (kind == u"push")
            return std::make_unique<PushTokenStore>(client, defaults, [] { return u"desk"_qs; });
        if (kind == u"update")
            return std::make_unique<LiveActivityUpdateTokenStore>(client, defaults);
        return std::make_unique<LiveActivityStartTokenStore>(client, defaults);
    }

    // Members are built in this order and the order matters: the client needs the responder's
    // address and the scheduler, the scheduler needs the clock, and the defaults need the folder.
    // Destruction runs the other way, so the client goes before the responder and the scheduler.
    ScriptedResponder responder;
    ManualClock clock;
    ManualScheduler scheduler;
    KairuNetworkManager client;
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(folder.filePath(u"standard.json"_qs));
    QStringList failing;
};

} // namespace

class TestTokenStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queue_data();
    void queue();
    void hostWithoutNameRegistersAsUnknown();
    void tokenServiceRequests_data();
    void tokenServiceRequests();
    void deviceListOfWrongShapeIsDecodingError_data();
    void deviceListOfWrongShapeIsDecodingError();
    void tokenServiceSendsNothingSignedOut();
    void replyAfterTheStoreIsGoneReachesNothing();
};

void TestTokenStore::queue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored"); // "-" for nothing stored
    // Each call queues a token, "!" first when nobody is signed in; "|" waits until the queue is idle.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QStringList>("queued");

    const QString push = u"POST /v1/push-notification-token "_qs;
    const QString update = u"/v1/apple/live-activities-token/update"_qs;
    const QString start = u"/v1/apple/live-activities-token/start"_qs;
    QTest::newRow("nothing stored starts empty")
        << "push"
        << "-" << QStringList{} << QStringList{} << QStringList{} << "" << QStringList{};
    // A stored A does not count as sent in this run. The skip in the next row depends on an upload
    // made by the same store object, not on the saved value.
    QTest::newRow("first token after a start is sent though stored")
        << "push"
        << "A" << QStringList{"A"} << QStringList{} << QStringList{push + u"A"} << "A" << QStringList{};
    QTest::newRow("the same token again in the run is skipped")
        << "push"
        << "-" << QStringList{"A", "|", "A"} << QStringList{} << QStringList{push + u"A"} << "A"
        << QStringList{};
    // The second DELETE names A rather than old, so the first upload must have replaced the
    // current token before B is taken up. The requests go out one after another: delete old, post
    // A, delete A, post B.
    QTest::newRow("two tokens before the first is done, in order")
        << "update"
        << "old" << QStringList{"A", "B"} << QStringList{}
        << QStringList{u"DELETE "_qs + update + u"/old", u"POST "_qs + update + u" A",
                       u"DELETE "_qs + update + u"/A", u"POST "_qs + update + u" B"}
        << "B" << QStringList{};
    QTest::newRow("an empty current token is deleted too")
        << "start"
        << "-" << QStringList{"A"} << QStringList{}
        << QStringList{u"DELETE "_qs + start + u"/", u"POST "_qs + start + u" A"} << "A" << QStringList{};
    QTest::newRow("a failed upload keeps the previous token")
        << "push"
        << "old" << QStringList{"A"} << QStringList{push + u"A"} << QStringList{push + u"A"} << "old"
        << QStringList{};
    QTest::newRow("a failed upload is dropped, the next still sent")
        << "push"
        << "old" << QStringList{"A", "B"} << QStringList{push + u"A"} << QStringList{push + u"A", push + u"B"}
        << "B" << QStringList{};
    // Only a successful upload makes a repeat skippable. Here A fails, the queue goes idle, and
    // the second A is sent again, where a successful first A would have left one request.
    QTest::newRow("a failed upload goes again only when queued again")
        << "push"
        << "-" << QStringList{"A", "|", "A"} << QStringList{push + u"A"}
        << QStringList{push + u"A", push + u"A"} << "" << QStringList{};
    QTest::newRow("a failed delete still registers")
        << "update"
        << "old" << QStringList{"A"} << QStringList{u"DELETE "_qs + update + u"/old"}
        << QStringList{u"DELETE "_qs + update + u"/old", u"POST "_qs + update + u" A"} << "A"
        << QStringList{};
    // Being signed out ends the run, so the wait at the bar finishes although A is still queued.
    // Idle therefore does not mean empty.
    QTest::newRow("signed out sends nothing and drops nothing")
        << "push"
        << "-" << QStringList{"!A", "|", "!B"} << QStringList{} << QStringList{} << ""
        << QStringList{"A", "B"};
    QTest::newRow("signed in later sends the waiting tokens oldest first")
        << "push"
        << "-" << QStringList{"!A", "|", "!B", "|", "C"} << QStringList{}
        << QStringList{push + u"A", push + u"B", push + u"C"} << "C" << QStringList{};
    // With no bar between the calls, B joins the run that !A began, and that run stays signed out.
    // Both tokens remain queued, whereas the row above, which waits in between, gets everything
    // sent.
    QTest::newRow("a run started signed out takes a signed-in call's token along")
        << "push"
        << "-" << QStringList{"!A", "B"} << QStringList{} << QStringList{} << "" << QStringList{"A", "B"};
}

// The queue against a loopback server: what is sent, in order, and which token is kept and stored.
void TestTokenStore::queue()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, requests);
    QFETCH(QString, token);
    QFETCH(QStringList, queued);
    TokenFixture f;
    f.failing = failing;
    auto store = f.store(kind);
    // The key is asked of a store, so one is built before anything is saved. It is then replaced,
    // because the saved value has to be picked up by a newly built store, as after a start of the
    // app.
    if (stored != u"-") {
        f.defaults->setString(store->prefKey(), stored);
        store = f.store(kind);
    }
    QCOMPARE(store->token(), stored == u"-" ? QString() : stored);

    // The loop itself runs events only at a bar, so calls without one between them are made back
    // to back.
    for (const QString& call : calls) {
        if (call == u"|")
            QTRY_VERIFY(!store->isProcessing());
        else if (call.startsWith(u'!'))
            store->uploadPushToken(call.mid(1), false);
        else
            store->uploadPushToken(call, true);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!store->isProcessing(), 20'000);

    QCOMPARE(f.requests(), requests);
    QCOMPARE(store->token(), token);
    QCOMPARE(store->tokenQueues(), queued);
    // What a later start of the app begins with.
    QCOMPARE(f.store(kind)->token(), token);
}

void TestTokenStore::hostWithoutNameRegistersAsUnknown()
{
    TokenFixture f;
    PushTokenStore store(f.client, f.defaults, [] { return QString(); });
    store.uploadPushToken(u"A"_qs, true);
    QTRY_VERIFY(!store.isProcessing());
    QCOMPARE(f.responder.requests().size(), 1);
    // Both sides are compared as parsed objects, so key order and spacing do not matter. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(QJsonDocument::fromJson(f.responder.requests().constFirst().body).object(),
             (QJsonObject{{u"token"_qs, u"A"_qs}, {u"device_name"_qs, u"unknown"_qs}}));
}

using TokenCall = std::function<QFuture<tl::expected<QByteArray, RequestError>>(KairuTokenService&)>;
// Qt Test columns hold only types known to the meta-type system; this lets a row carry the call
// itself.
Q_DECLARE_METATYPE(TokenCall)

void TestTokenStore::tokenServiceRequests_data()
{
    QTest::addColumn<TokenCall>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("register push token") << TokenCall([](KairuTokenService& s) {
        return s.registeriOSToken({u"p1"_qs, u"Desk"_qs});
    }) << QByteArray("POST") << "/v1/push-notification-token"
                                         << QByteArray(R"({"token":"p1","device_name":"Desk"})");
    QTest::newRow("switch off, token only in the path") << TokenCall([](KairuTokenService& s) {
        return s.updateDeviceToken({u"p1"_qs, false});
    }) << QByteArray("PUT") << "/v1/push-notification-token/p1"
                                                        << QByteArray(R"({"enabled":false})");
    QTest::newRow("register update token")
        << TokenCall([](KairuTokenService& s) { return s.registerUpdateLiveActivitiesToken(u"u1"_qs); })
        << QByteArray("POST") << "/v1/apple/live-activities-token/update" << QByteArray(R"({"token":"u1"})");
    QTest::newRow("delete update token")
        << TokenCall([](KairuTokenService& s) { return s.deleteUpdateLiveActivitiesToken(u"u1"_qs); })
        << QByteArray("DELETE") << "/v1/apple/live-activities-token/update/u1" << QByteArray();
    QTest::newRow("register start token")
        << TokenCall([](KairuTokenService& s) { return s.registerStartLiveActivitiesToken(u"s1"_qs); })
        << QByteArray("POST") << "/v1/apple/live-activities-token/start" << QByteArray(R"({"token":"s1"})");
    QTest::newRow("delete start token")
        << TokenCall([](KairuTokenService& s) { return s.deleteStartLiveActivitiesToken(u"s1"_qs); })
        << QByteArray("DELETE") << "/v1/apple/live-activities-token/start/s1" << QByteArray();
}

void TestTokenStore::tokenServiceRequests()
{
    QFETCH(TokenCall, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    TokenFixture f;
    KairuTokenService service(f.client);
    QVERIFY(awaited(call(service)).has_value());
    QCOMPARE(f.responder.requests().size(), 1);
    const RecordedRequest& sent = f.responder.requests().constFirst();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, path);
    // An empty body is compared byte for byte. Parsing would hide a difference, since text that is
    // not a JSON object, such as [], also turns into an empty object.
    if (body.isEmpty())
        QCOMPARE(sent.body, body);
    else
        QCOMPARE(QJsonDocument::fromJson(sent.body).object(), QJsonDocument::fromJson(body).object());
}

void TestTokenStore::deviceListOfWrongShapeIsDecodingError_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("two devices") << QByteArray(R"([{"device_name":"Desk","token":"a","enabled":true},
                                                   {"device_name":"Phone","token":"b","enabled":false}])")
                                 << true;
    QTest::newRow("empty list") << QByteArray("[]") << true;
    // A bad entry must fail the whole reply; leaving it out would give an empty list, which the
    // row above accepts as valid.
    QTest::newRow("entry without device_name") << QByteArray(R"([{"token":"a","enabled":true}])") << false;
    QTest::newRow("enabled as text") << QByteArray(R"([{"device_name":"D","token":"a","enabled":"yes"}])")
                                     << false;
    QTest::newRow("an object, not a list")
        << QByteArray(R"({"device_name":"D","token":"a","enabled":true})") << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << false;
}

void TestTokenStore::deviceListOfWrongShapeIsDecodingError()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, decodes);
    TokenFixture f;
    f.responder.reply({200, reply, {}});
    KairuTokenService service(f.client);
    const auto devices = awaited(service.getUserDeviceTokens());
    QCOMPARE(f.responder.requests().constFirst().method, QByteArray("GET"));
    QCOMPARE(f.responder.requests().constFirst().path, u"/v1/push-notification-token"_qs);
    QCOMPARE(devices.has_value(), decodes);
    // Field values are checked only for a decoded list with entries. Of the rows, just the one
    // with two devices gets that far, and its first entry must come back as Desk, a, enabled.
    if (!decodes)
        QCOMPARE(devices.error().kind(), RequestError::Kind::decoding);
    else if (!devices->isEmpty())
        QCOMPARE(devices->constFirst(), (UserDeviceToken{u"Desk"_qs, u"a"_qs, true}));
}

void TestTokenStore::tokenServiceSendsNothingSignedOut()
{
    TokenFixture f;
    // The fixture signs in, so the flag is turned off again before the calls. Each future still
    // finishes, with an error instead of a value, and the peer sees no request.
    f.client.setIsLoggedIn(false);
    KairuTokenService service(f.client);
    QVERIFY(!awaited(service.registeriOSToken({u"p"_qs, u"D"_qs})));
    QVERIFY(!awaited(service.getUserDeviceTokens()));
    QVERIFY(!awaited(service.updateDeviceToken({u"p"_qs, true})));
    QVERIFY(!awaited(service.registerStartLiveActivitiesToken(u"s"_qs)));
    QVERIFY(f.responder.requests().isEmpty());
}

// The app quits while a token is on its way up: the server's answer, coming after the store is gone, reaches
// nothing.
void TestTokenStore::replyAfterTheStoreIsGoneReachesNothing()
{
    QTemporaryDir folder;
    const auto defaults = std::make_shared<UserDefaults>(folder.filePath(u"standard.json"_qs));
    // A QPromise can only be moved, so a shared pointer lets the callback and the test hold the
    // same one. The test thereby decides when the answer comes.
    auto answer = std::make_shared<QPromise<TokenStore::Reply>>();
    answer->start();
    int asked = 0;
    auto store = std::make_unique<TokenStore>(
        u"deviceToken"_qs, nullptr,
        [answer, &asked](const QString&) {
            ++asked;
            return answer->future();
        },
        defaults);
    store->uploadPushToken(u"t-1"_qs, true);
    // The upload must be under way before the store is destroyed; otherwise the test would pass
    // with no reply outstanding.
    QTRY_COMPARE(asked, 1);
    store.reset();
    // The answer is a success, so a reply that was still acted on would save t-1 under
    // deviceToken.
    answer->addResult(TokenStore::Reply(QByteArray("{}")));
    answer->finish();
    QCoreApplication::processEvents();
    QVERIFY(!defaults->object(u"deviceToken"_qs).isValid());
}

QTEST_GUILESS_MAIN(TestTokenStore)
#include "test_tokenstore.moc"
