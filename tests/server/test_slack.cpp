// The Slack endpoints of the stand-in server: the registration round trip through the browser's code, each
// account's own teams, and bodies taken only in their one exact form.
#include "ServerTestSupport.h"

#include <QUrlQuery>
#include <QtTest>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

// The code of the address the registration page redirects to; empty when it did not redirect there.
QString registrationCode(HttpClient& client, const QString& scheme = QStringLiteral("kairu"))
{
    // The 302 itself is the answer under test: its address is read from `location` here, not
    // fetched.
    const Response page = client.get("/v1/slack/register-team?variant=apple");
    const QUrl location(QString::fromUtf8(page.location));
    if (page.status != 302 || location.scheme() != scheme || location.host() != u"slack" ||
        location.path() != u"/auth")
        return {};
    // FullyDecoded undoes the percent escapes, so the code must be encoded again before it goes
    // into another query, as registerTeam does.
    return QUrlQuery(location).queryItemValue("code", QUrl::FullyDecoded);
}

// Registers one stand-in team with the account of `token`; the team's JSON.
QJsonObject registerTeam(HttpClient& client, const QString& token)
{
    // The page is asked for without a token; the account comes in only when the code is redeemed
    // with `token`.
    const QString code = registrationCode(client);
    const Response registered = client.get(
        "/v1/slack/register-token?code=" + QString::fromLatin1(QUrl::toPercentEncoding(code)), token);
    // After a refusal the object is empty, so its "team_id" reads as an empty string and a test
    // can spot the failure by that.
    return registered.status == 200 ? registered.json().toObject() : QJsonObject{};
}

// The tests compare this whole object with the server's, so an extra member or a flag that is not
// a boolean fails them too.
QJsonObject team(bool enabled, const QString& id, const QString& name)
{
    return QJsonObject{{"is_enabled", enabled}, {"team_id", id}, {"team_name", name}};
}

} // namespace

// Qt Test runs each private slot as a test, and one with a `_data` partner once per row. Each run
// makes its own Fixture, so team names count from 1 again.
class TestSlack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registeredTeamsAreListedSwitchedAndRemoved()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const QString token = f.devices[0].accessToken;
        QCOMPARE(f.client.get("/v1/slack", token).json().toArray(), QJsonArray{});

        // Two rounds for the same account must give two teams, named in the order of their
        // registration.
        const QJsonObject first = registerTeam(f.client, token);
        const QJsonObject second = registerTeam(f.client, token);
        const QString firstId = first.value("team_id").toString();
        const QString secondId = second.value("team_id").toString();
        // Checked before the ids go into paths: with an empty id, "/v1/slack/" would name no team.
        QVERIFY(!firstId.isEmpty() && firstId != secondId);
        QCOMPARE(first, team(true, firstId, "Stand-in team 1"));
        QCOMPARE(f.client.get("/v1/slack", token).json().toArray(),
                 (QJsonArray{first, team(true, secondId, "Stand-in team 2")}));

        const Response switched =
            f.client.send("POST", "/v1/slack/" + firstId, R"({"is_enabled":false})", token);
        QCOMPARE(switched.status, 200);
        QCOMPARE(switched.json().toObject(), team(false, firstId, "Stand-in team 1"));
        QCOMPARE(f.client.send("DELETE", "/v1/slack/" + secondId, {}, token).status, 200);
        // Reading the list again shows that the switch was stored, not just echoed, and that the
        // DELETE took the second team alone.
        QCOMPARE(f.client.get("/v1/slack", token).json().toArray(),
                 QJsonArray{team(false, firstId, "Stand-in team 1")});
        QCOMPARE(f.client.send("DELETE", "/v1/slack/" + secondId, {}, token).status, 404);
    }

    // The limit is tested from both sides: a code still works after 599 seconds and is refused at
    // exactly 600. The qint64 casts are needed because a row's values must have the types of its
    // columns.
    void codeIsUsedOnceAndOnlyInTime_data()
    {
        QTest::addColumn<qint64>("waitSeconds");
        QTest::addColumn<bool>("usedBefore");
        QTest::addColumn<int>("expectedStatus");
        QTest::newRow("fresh") << qint64(0) << false << 200;
        QTest::newRow("just in time") << qint64(599) << false << 200;
        QTest::newRow("ten minutes late") << qint64(600) << false << 400;
        QTest::newRow("used twice") << qint64(0) << true << 400;
    }
    void codeIsUsedOnceAndOnlyInTime()
    {
        QFETCH(qint64, waitSeconds);
        QFETCH(bool, usedBefore);
        QFETCH(int, expectedStatus);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const QString token = f.devices[0].accessToken;
        const QString code = registrationCode(f.client);
        QVERIFY(!code.isEmpty());
        const QString path =
            "/v1/slack/register-token?code=" + QString::fromLatin1(QUrl::toPercentEncoding(code));
        // The first redemption has to succeed, or the later 400 could come from a bad code instead
        // of a used one.
        if (usedBefore)
            QCOMPARE(f.client.get(path, token).status, 200);
        // The harness clock counts in milliseconds, so 599 seconds become 599000. Moving it spares
        // the test a real wait.
        f.harness.clock.advance(waitSeconds * 1000);
        const Response redeemed = f.client.get(path, token);
        QCOMPARE(redeemed.status, expectedStatus);
        // "used twice" ends with one team, from the first redemption, although the second answers
        // 400. In the other rows the comparison gives 1 for a 200 and 0 for a 400.
        QCOMPARE(f.client.get("/v1/slack", token).json().toArray().size(),
                 usedBefore ? 1 : expectedStatus == 200);
    }

    void registrationPageNeedsNoTokenButItsVariant()
    {
        ServerSettings settings;
        settings.slackCallbackScheme = "kairu-dev";
        Fixture f({"ann@example.com"}, settings);
        QVERIFY(f.ready());
        QVERIFY(!registrationCode(f.client, "kairu-dev").isEmpty());
        QCOMPARE(f.client.get("/v1/slack/register-team?variant=other").status, 400);
        // The code is made up as well, yet the answer is 401: the token is judged before the code.
        // With a valid token and no code, the next call gets 400.
        QCOMPARE(f.client.get("/v1/slack/register-token?code=x").status, 401);
        QCOMPARE(f.client.get("/v1/slack/register-token", f.devices[0].accessToken).status, 400);
    }

    void anotherAccountsTeamIsNotFound()
    {
        Fixture f({"ann@example.com", "bob@example.com"});
        QVERIFY(f.ready());
        const QString ann = f.devices[0].accessToken;
        const QString bob = f.devices[1].accessToken;
        const QString annTeam = registerTeam(f.client, ann).value("team_id").toString();
        QVERIFY(!annTeam.isEmpty());
        // The second account's first team is number 1 again, so the count runs per account.
        QCOMPARE(registerTeam(f.client, bob).value("team_name").toString(), "Stand-in team 1");

        QCOMPARE(f.client.get("/v1/slack", bob).json().toArray().size(), 1);
        // The POST carries a valid body, so the 404 can only be about the team. It is the same
        // status a deleted team gets.
        for (const QByteArray& method : {QByteArray("POST"), QByteArray("DELETE")}) {
            const Response refused = f.client.send(method, "/v1/slack/" + annTeam,
                                                   method == "POST" ? R"({"is_enabled":false})" : "", bob);
            QCOMPARE(refused.status, 404);
            QCOMPARE(refused.message(), "No such Slack team");
        }
        // The team is still enabled and still listed, so neither refused call touched it.
        QCOMPARE(f.client.get("/v1/slack", ann).json().toArray(),
                 QJsonArray{team(true, annTeam, "Stand-in team 1")});

        // A deleted account takes its teams with it.
        QCOMPARE(f.client.get("/v1/user/delete", ann).status, 200);
        // The count covers the whole table: of the two teams registered, the other account's must
        // remain.
        QCOMPARE(countRows(f.harness.databasePath(), "SELECT COUNT(*) FROM slack_teams"), qint64(1));
    }

    // Apart from "on" and "off", the rows hold bodies a lenient reader might accept, such as 1 for
    // true or a second key beside a valid flag.
    void updateTakesExactlyItsOneFlag_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expectedStatus");
        QTest::newRow("on") << QByteArray(R"({"is_enabled":true})") << 200;
        QTest::newRow("off") << QByteArray(R"({"is_enabled":false})") << 200;
        QTest::newRow("extra key") << QByteArray(R"({"is_enabled":true,"team_name":"x"})") << 400;
        QTest::newRow("camel case") << QByteArray(R"({"isEnabled":true})") << 400;
        QTest::newRow("number") << QByteArray(R"({"is_enabled":1})") << 400;
        QTest::newRow("null") << QByteArray(R"({"is_enabled":null})") << 400;
        QTest::newRow("empty object") << QByteArray("{}") << 400;
        QTest::newRow("no body") << QByteArray() << 400;
        QTest::newRow("not json") << QByteArray("is_enabled=true") << 400;
    }
    void updateTakesExactlyItsOneFlag()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, expectedStatus);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const QString token = f.devices[0].accessToken;
        const QString id = registerTeam(f.client, token).value("team_id").toString();
        const Response answered = f.client.send("POST", "/v1/slack/" + id, body, token);
        QCOMPARE(answered.status, expectedStatus);
        // A new team is enabled, so a refused body that had still been applied as false, null for
        // instance, would show in this list.
        if (expectedStatus != 200) {
            QVERIFY(!answered.message().isEmpty());
            QCOMPARE(f.client.get("/v1/slack", token).json().toArray(),
                     QJsonArray{team(true, id, "Stand-in team 1")});
        }
    }

    // A data folder of the server before it kept Slack teams gains their tables and keeps everything else.
    void olderDatabaseGainsTheSlackTables()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const QString path = f.harness.databasePath();
        // countRows serves here just to run the statements. Version 1 makes the restarted server
        // take the file for an older one.
        for (const char* sql :
             {"DROP TABLE slack_teams", "DROP TABLE slack_codes", "PRAGMA user_version = 1"})
            countRows(path, sql);
        // The loop ignores its results, so this confirms that the tables are really gone before
        // the restart.
        QCOMPARE(countRows(path, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'slack%'"), qint64(0));
        QVERIFY(f.harness.restart());
        // The restarted server may listen on another port. The access token from before must still
        // work, which shows that the account data survived.
        f.client.setPort(f.harness.httpPort());
        QCOMPARE(registerTeam(f.client, f.devices[0].accessToken).value("team_name").toString(),
                 "Stand-in team 1");
        QCOMPARE(countRows(path, "PRAGMA user_version"), qint64(2));
    }

    // T1 belongs to no one, yet 401 is expected and not 404: the token is checked before the team
    // is looked up.
    void signedOutCallsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("list") << QByteArray("GET") << "/v1/slack";
        QTest::newRow("update") << QByteArray("POST") << "/v1/slack/T1";
        QTest::newRow("delete") << QByteArray("DELETE") << "/v1/slack/T1";
    }
    void signedOutCallsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        Fixture f;
        QVERIFY(f.ready());
        QCOMPARE(f.client.send(method, path, method == "POST" ? R"({"is_enabled":true})" : "").status, 401);
    }
};

QTEST_GUILESS_MAIN(TestSlack)
#include "test_slack.moc"
