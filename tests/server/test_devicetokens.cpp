/*
 * Exercises the HTTP endpoints for push tokens, live activity tokens and newsletter switches the
 * way a signed-in client uses them. Each test builds its own Fixture from a list of mail
 * addresses, checks ready() and only then takes devices and their access tokens from it, so no
 * server state carries over between tests or data rows. Push tokens and newsletters are read back
 * through the API, live activity tokens by counting database rows. The newsletter test also
 * restarts the server to see which state survives.
 */
#include "ServerTestSupport.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

// The object expected for one registered token. QCOMPARE looks at the whole object, so a field
// added to the server's answer fails these tests until it is added here as well.
QJsonObject pushToken(const QString& token, const QString& name, bool enabled)
{
    return QJsonObject{{"device_name", name}, {"token", token}, {"enabled", enabled}};
}

// Counts in the database file itself. The query filters by kind but not by account, so the number
// fits only while a single account registers tokens, as in liveActivityTokens().
qint64 storedActivityTokens(ServerHarness& harness, const QString& kind)
{
    return countRows(harness.databasePath(), "SELECT COUNT(*) FROM live_activity_tokens WHERE kind = ?",
                     {kind});
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestDeviceTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pushTokensFollowTheirSwitch()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& device = f.devices[0];
        const QString token = device.accessToken;

        const Response registered =
            f.client.post("/v1/push-notification-token",
                          QJsonObject{{"token", "a1b2"}, {"device_name", "Ann's Mac"}}, token);
        QCOMPARE(registered.status, 200);
        // The request says nothing about the switch; a token seen for the first time starts
        // enabled.
        QCOMPARE(registered.json().toObject(), pushToken("a1b2", "Ann's Mac", true));
        QCOMPARE(f.client
                     .post("/v1/push-notification-token",
                           QJsonObject{{"token", "c3d4"}, {"device_name", "Phone"}}, token)
                     .status,
                 200);

        // The path names the token and the body holds only the switch. The answer below repeats
        // the device name, which the change must leave alone.
        const Response switched =
            f.client.send("PUT", "/v1/push-notification-token/a1b2", "{\"enabled\":false}", token);
        QCOMPARE(switched.status, 200);
        QCOMPARE(switched.json().toObject(), pushToken("a1b2", "Ann's Mac", false));
        // Registered again at the next start: renamed, still switched off.
        QCOMPARE(f.client
                     .post("/v1/push-notification-token",
                           QJsonObject{{"token", "a1b2"}, {"device_name", "Mac Studio"}}, token)
                     .status,
                 200);
        // Two entries, not three: posting a1b2 again updated its entry. Array comparison depends
        // on order, so a1b2 has to come first although it was posted last.
        QCOMPARE(f.client.get("/v1/push-notification-token", token).json().toArray(),
                 (QJsonArray{pushToken("a1b2", "Mac Studio", false), pushToken("c3d4", "Phone", true)}));
    }

    // Each row is one request with the exact status and message of its refusal. The only token
    // registered when a row runs is a1b2.
    void pushTokenRefusals_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("not signed in") << QByteArray("GET") << "/v1/push-notification-token" << QByteArray()
                                       << false << 401 << "Unauthorized";
        // An empty value and a missing key get different messages, which this row and the next one
        // tell apart.
        QTest::newRow("empty token") << QByteArray("POST") << "/v1/push-notification-token"
                                     << QByteArray(R"({"token":"","device_name":"Mac"})") << true << 400
                                     << "token must not be empty";
        QTest::newRow("no device name")
            << QByteArray("POST") << "/v1/push-notification-token" << QByteArray(R"({"token":"a1"})") << true
            << 400 << "device_name is missing";
        // This body has an unknown key and also lacks device_name. The expected message shows that
        // the unknown key is reported first.
        QTest::newRow("camel-case device name") << QByteArray("POST") << "/v1/push-notification-token"
                                                << QByteArray(R"({"token":"a1","deviceName":"Mac"})") << true
                                                << 400 << "deviceName is not expected";
        QTest::newRow("switch of an unknown token")
            << QByteArray("PUT") << "/v1/push-notification-token/zz" << QByteArray(R"({"enabled":true})")
            << true << 404 << "No such push token";
        // With nothing after the slash the request still counts as a switch of an unknown token,
        // not as an unknown path or a wrong method.
        QTest::newRow("switch without token")
            << QByteArray("PUT") << "/v1/push-notification-token/" << QByteArray(R"({"enabled":true})")
            << true << 404 << "No such push token";
        // Aimed at the registered a1b2, so that the refusal can only come from the body and not
        // from a token that does not exist.
        QTest::newRow("switch as text")
            << QByteArray("PUT") << "/v1/push-notification-token/a1b2" << QByteArray(R"({"enabled":"no"})")
            << true << 400 << "enabled must be true or false";
        QTest::newRow("token repeated in the body")
            << QByteArray("PUT") << "/v1/push-notification-token/a1b2"
            << QByteArray(R"({"enabled":true,"token":"a1b2"})") << true << 400 << "token is not expected";
        // Even an empty JSON object is a body, and a GET must not have one.
        QTest::newRow("list with a body") << QByteArray("GET") << "/v1/push-notification-token"
                                          << QByteArray("{}") << true << 400 << "This request takes no body";
        // A known path with the wrong method gives 405. The next row differs from the known path
        // by one letter and gives 404.
        QTest::newRow("wrong method") << QByteArray("DELETE") << "/v1/push-notification-token" << QByteArray()
                                      << true << 405 << "Method not allowed";
        QTest::newRow("unknown path") << QByteArray("GET") << "/v1/push-notification-tokens" << QByteArray()
                                      << true << 404 << "Not found";
    }
    void pushTokenRefusals()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QString, message);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& device = f.devices[0];
        // Registered before the refused request, so that the rows aimed at a1b2 find it and the
        // last check has something to compare with.
        QCOMPARE(f.client
                     .post("/v1/push-notification-token",
                           QJsonObject{{"token", "a1b2"}, {"device_name", "Mac"}}, device.accessToken)
                     .status,
                 200);
        const Response response =
            f.client.send(method, path, body, signedIn ? device.accessToken : QString());
        QCOMPARE(response.status, status);
        QCOMPARE(response.message(), message);
        // A refusal must change nothing: still one entry, with its old name and still enabled.
        QCOMPARE(f.client.get("/v1/push-notification-token", device.accessToken).json().toArray(),
                 QJsonArray{pushToken("a1b2", "Mac", true)});
    }

    void liveActivityTokens()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& device = f.devices[0];
        const QString token = device.accessToken;
        // The kind is both the last part of the path and the value stored in the kind column. Both
        // passes share one database, and the filter on kind lets the second one start counting
        // from zero.
        for (const QString kind : {"update", "start"}) {
            const QString base = "/v1/apple/live-activities-token/" + kind;
            QCOMPARE(f.client.post(base, QJsonObject{{"token", "first"}}, token).status, 200);
            QCOMPARE(f.client.post(base, QJsonObject{{"token", "second"}}, token).status, 200);
            // A second token is added beside the first; it does not replace it.
            QCOMPARE(storedActivityTokens(f.harness, kind), 2);
            QCOMPARE(f.client.send("DELETE", base + "/first", {}, token).status, 200);
            // The app deletes its empty first token too; that is no error.
            QCOMPARE(f.client.send("DELETE", base + "/", {}, token).status, 200);
            QCOMPARE(f.client.send("DELETE", base + "/never-registered", {}, token).status, 200);
            // Of the two stored tokens only "first" is gone. The deletes with an empty and an
            // unknown token answered 200 but must not have removed "second".
            QCOMPARE(storedActivityTokens(f.harness, kind), 1);
            // An empty token may be deleted but not registered.
            QCOMPARE(f.client.post(base, QJsonObject{{"token", ""}}, token).status, 400);
            QCOMPARE(f.client.post(base, QJsonObject{{"token", "x"}}).status, 401);
        }
    }

    void newslettersOfTheConfiguredVariants()
    {
        ServerSettings settings;
        settings.newsletterVariants = {"weekly", "tips"};
        Fixture f({"ann@example.com", "bob@example.com"}, settings);
        QVERIFY(f.ready());
        const Device& ann = f.devices[0];
        const Device& bob = f.devices[1];

        // The list follows the order of the setting, weekly before tips, which is not
        // alphabetical. The indexes 0 and 1 used below rely on that.
        const QJsonArray list = f.client.get("/newsletters", ann.accessToken).json().toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toObject().value(u"variant").toString(), "weekly");
        QCOMPARE(list[1].toObject().value(u"variant").toString(), "tips");
        const QString weekly = list[0].toObject().value(u"token").toString();
        const QString tips = list[1].toObject().value(u"token").toString();
        QVERIFY(!weekly.isEmpty() && weekly != tips);
        for (const QJsonValue& newsletter : list) {
            // keys() returns the names sorted, so the expected list is alphabetical. Comparing all
            // of them also catches an extra field.
            const QStringList keys = newsletter.toObject().keys();
            QCOMPARE(keys, (QStringList{"subscribed", "token", "variant"}));
            QCOMPARE(newsletter.toObject().value(u"subscribed"), QJsonValue(false));
        }
        // The same tokens every time.
        QCOMPARE(f.client.get("/newsletters", ann.accessToken).json().toArray(), list);

        const Response subscribed =
            f.client.send("POST", "/newsletter/subscribe/" + weekly, {}, ann.accessToken);
        QCOMPARE(subscribed.status, 200);
        QCOMPARE(subscribed.json().toObject(),
                 (QJsonObject{{"variant", "weekly"}, {"token", weekly}, {"subscribed", true}}));
        QCOMPARE(
            f.client.get("/newsletters", ann.accessToken).json().toArray()[0].toObject().value(u"subscribed"),
            QJsonValue(true));
        QCOMPARE(f.client.send("POST", "/newsletter/unsubscribe/" + weekly, {}, ann.accessToken).status, 200);
        // Equal to the first list again, so subscribing and unsubscribing leave the token as it
        // was.
        QCOMPARE(f.client.get("/newsletters", ann.accessToken).json().toArray(), list);

        // Another account cannot switch Ann's newsletters, nor does it see her switches.
        QCOMPARE(f.client.send("POST", "/newsletter/subscribe/" + tips, {}, bob.accessToken).status, 404);
        QCOMPARE(f.client.send("POST", "/newsletter/subscribe/" + tips, "{}", ann.accessToken).status, 400);
        QCOMPARE(f.client.send("POST", "/newsletter/subscribe/", {}, ann.accessToken).status, 404);
        // The same token that was refused for Bob and with a body works here, so those refusals
        // were not about the token itself. It also leaves tips switched on for the check after the
        // restart.
        QCOMPARE(f.client.send("POST", "/newsletter/subscribe/" + tips, {}, ann.accessToken).status, 200);
        const QJsonArray bobs = f.client.get("/newsletters", bob.accessToken).json().toArray();
        QCOMPARE(bobs[1].toObject().value(u"subscribed"), QJsonValue(false));
        // Bob's entry for the same variant has a token of its own: tokens belong to an account and
        // a variant together.
        QVERIFY(bobs[1].toObject().value(u"token").toString() != tips);

        // Another choice of variants on the next run.
        f.harness.settings.newsletterVariants = {"tips"};
        // The changed setting is applied by this restart. The client below is made afterwards,
        // from the port the harness then reports.
        QVERIFY(f.harness.restart());
        HttpClient after(f.harness.httpPort());
        const QJsonArray now = after.get("/newsletters", ann.accessToken).json().toArray();
        // Ann's tips entry keeps its token and its switch across the restart, while weekly has
        // left the list. Its token, valid before, is now answered with 404.
        QCOMPARE(now, (QJsonArray{QJsonObject{{"variant", "tips"}, {"token", tips}, {"subscribed", true}}}));
        QCOMPARE(after.send("POST", "/newsletter/subscribe/" + weekly, {}, ann.accessToken).status, 404);
    }
};

QTEST_GUILESS_MAIN(TestDeviceTokens)
#include "test_devicetokens.moc"
