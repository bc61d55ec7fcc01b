/*
 * Tests the account side of the server over its HTTP API: asking for a code, logging in,
 * refreshing, reading the user and deleting the account. Each test or data row builds its own
 * server with an empty data folder, so nothing carries over between them. Time is a manual clock,
 * which makes the timestamps exact and lets a row jump past a lifetime without waiting. Many tests
 * use named scenarios: the row prepares one deviation, then a single shared request is sent and
 * judged. Where the API can't show the result, the tests look into the outbox, the log, the file
 * modes and the database.
 */
#include "ServerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <sys/stat.h>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

// Global because a Qt message handler is a plain function pointer and can't carry state of its
// own.
QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log.append(message);
}

int fileMode(const QString& path)
{
    struct stat info
    {
    };
    // The mask leaves just the permission bits, without the file type. A path that can't be read
    // gives -1, which equals no mode, so the comparison fails for a missing file too.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QByteArray everythingStored(const QString& databasePath)
{
    QByteArray bytes;
    // In SQLite's write-ahead mode recent changes sit in the -wal file until they are moved into
    // the main one. Searching the main file alone could miss a secret that was just written. A
    // file that can't be opened adds nothing.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(databasePath + suffix);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

QJsonObject emailBody(const QString& email)
{
    return QJsonObject{{QStringLiteral("email"), email}};
}

QJsonObject codeBody(const QString& code)
{
    return QJsonObject{{QStringLiteral("verification_token"), code}};
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestPassword_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("address") << compact(emailBody("ann@example.com")) << 200 << QString();
        QTest::newRow("not JSON") << QByteArray("{\"email\":") << 400 << "The body is not valid JSON";
        QTest::newRow("array") << QByteArray("[\"ann@example.com\"]") << 400
                               << "The body must be a JSON object";
        QTest::newRow("no email") << QByteArray("{}") << 400 << "email is missing";
        QTest::newRow("email a number") << QByteArray("{\"email\":5}") << 400 << "email must be a string";
        QTest::newRow("another member") << QByteArray("{\"email\":\"ann@example.com\",\"name\":\"Ann\"}")
                                        << 400 << "name is not expected";
        QTest::newRow("no at") << compact(emailBody("ann.example.com")) << 400
                               << "email is not an e-mail address";
        QTest::newRow("two ats") << compact(emailBody("ann@@example.com")) << 400
                                 << "email is not an e-mail address";
        QTest::newRow("blank inside")
            << compact(emailBody("ann @example.com")) << 400 << "email is not an e-mail address";
        QTest::newRow("empty") << compact(emailBody("")) << 400 << "email is not an e-mail address";
    }
    void requestPassword()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        ServerHarness harness;
        QVERIFY2(harness.started(), qPrintable(harness.error()));
        HttpClient client(harness.httpPort());
        // The body goes out as raw bytes, because post() takes a parsed value and could not send
        // the broken JSON of some rows.
        const Response response = client.send("POST", "/auth/request-password", body);
        QCOMPARE(response.status, status);
        if (status == 200) {
            QCOMPARE(response.json().toObject(), QJsonObject());
            QCOMPARE(lastCode(harness.outboxPath(), "ann@example.com").size(), 10);
        } else {
            QCOMPARE(response.message(), message);
            // The server is new in each row, so the missing file shows that the refused request
            // wrote no letter at all.
            QVERIFY(!QFile::exists(harness.outboxPath()));
        }
    }

    void codeReachesOnlyTheOutbox()
    {
        Fixture f;
        QVERIFY(f.ready());
        g_log.clear();
        // Debug messages are switched on so that the most talkative log is searched. Handler and
        // rules are put back before the next check, because a failing QVERIFY returns from the
        // function at once.
        QLoggingCategory::setFilterRules(QStringLiteral("kairu.server.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        const auto device = signIn(f.client, f.harness.outboxPath(), "ann@example.com");
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(device);
        QVERIFY(!g_log.isEmpty()); // the requests were logged, without their secrets
        const QString code = lastCode(f.harness.outboxPath(), "ann@example.com");
        for (const QString& line : std::as_const(g_log)) {
            QVERIFY2(!line.contains(code), qPrintable(line));
            QVERIFY2(!line.contains(device->accessToken) && !line.contains(device->refreshToken),
                     qPrintable(line));
        }
        QCOMPARE(fileMode(f.harness.outboxPath()), 0600);
        QCOMPARE(fileMode(QFileInfo(f.harness.outboxPath()).absolutePath()), 0700);
        QCOMPARE(fileMode(f.harness.databasePath()), 0600);
        QFile outbox(f.harness.outboxPath());
        QVERIFY(outbox.open(QIODevice::ReadOnly));
        const QJsonObject letter = QJsonDocument::fromJson(outbox.readLine()).object();
        QCOMPARE(letter.value(u"to").toString(), "ann@example.com");
        // The clock has not been moved, so sent_at is its starting time. A code lives ten minutes
        // by default, from 22:13:20 to 22:23:20.
        QCOMPARE(letter.value(u"sent_at").toString(), "2023-11-14T22:13:20Z");
        QCOMPARE(letter.value(u"expires_at").toString(), "2023-11-14T22:23:20Z");
    }

    void secretsAreStoredOnlyAsHashes()
    {
        Fixture f;
        QVERIFY(f.ready());
        QVERIFY(f.client.post("/auth/request-password", emailBody("ann@example.com")).status == 200);
        const QString code = lastCode(f.harness.outboxPath(), "ann@example.com");
        const Response login = f.client.post("/auth/login", codeBody(code));
        QCOMPARE(login.status, 200);
        const QString refresh = login.json().toObject().value(u"refresh_token").toString();
        // The refresh makes a second access token, so the search below covers tokens from both
        // ways of issuing them.
        const Response refreshed = f.client.post("/token/refresh", QJsonObject{{"refresh_token", refresh}});
        QCOMPARE(refreshed.status, 200);
        const QByteArray stored = everythingStored(f.harness.databasePath());
        QVERIFY(stored.contains("ann@example.com")); // the search itself works
        for (const QString& secret :
             {code, login.json().toObject().value(u"access_token").toString(), refresh,
              refreshed.json().toObject().value(u"access_token").toString()}) {
            // Any bytes contain the empty string, so a token missing from a reply is reported here
            // as such and not as a leaked secret.
            QVERIFY(!secret.isEmpty());
            QVERIFY2(!stored.contains(secret.toUtf8()), qPrintable(secret));
        }
    }

    void login_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("status");
        QTest::newRow("the code") << "code" << 200;
        QTest::newRow("typed in lower case, with blanks") << "lower" << 200;
        QTest::newRow("a wrong code") << "wrong" << 400;
        QTest::newRow("a code used before") << "used" << 400;
        QTest::newRow("a code past its life") << "expired" << 400;
        QTest::newRow("a code replaced by a newer one") << "replaced" << 400;
        QTest::newRow("a code of another length") << "short" << 400;
        QTest::newRow("the code as a number") << "number" << 400;
    }
    void login()
    {
        QFETCH(QString, scenario);
        QFETCH(int, status);
        Fixture f;
        QVERIFY(f.ready());
        QCOMPARE(f.client.post("/auth/request-password", emailBody("ann@example.com")).status, 200);
        QString code = lastCode(f.harness.outboxPath(), "ann@example.com");
        // Held as a JSON value, not a string, so that one row can send a number.
        QJsonValue typed = code;
        if (scenario == "lower")
            typed = QString("  " + code.toLower() + " ");
        // Keeps the first nine characters and changes the last: a final 0 becomes 1, anything else
        // becomes 0. The result has the right length and always differs from the code, so this row
        // can't fail for the reason the "short" row does.
        if (scenario == "wrong")
            typed = QString(code.left(9) + (code.endsWith(u'0') ? u'1' : u'0'));
        if (scenario == "used")
            QCOMPARE(f.client.post("/auth/login", codeBody(code)).status, 200);
        // The lifetime is in seconds and the clock takes milliseconds: ten minutes become 600 *
        // 1000 + 1000 = 601000, one second past the end.
        if (scenario == "expired")
            f.harness.clock.advance(qint64(f.harness.settings.codeLifetime.count()) * 1000 + 1000);
        // code still holds the first code; the second request makes it invalid although its time
        // has not run out.
        if (scenario == "replaced")
            QCOMPARE(f.client.post("/auth/request-password", emailBody("ann@example.com")).status, 200);
        if (scenario == "short")
            typed = code.left(9);
        if (scenario == "number")
            typed = 12345;

        const Response response = f.client.post("/auth/login", QJsonObject{{"verification_token", typed}});
        QCOMPARE(response.status, status);
        const QJsonObject body = response.json().toObject();
        if (status != 200) {
            // Wrong, used, expired, replaced and short codes share one message, so the reply does
            // not tell which it was. A number is refused for its type, with a message of its own.
            QCOMPARE(response.message(), scenario == "number" ? "verification_token must be a string"
                                                              : "This code is wrong or has expired");
            return;
        }
        const QStringList keys = body.keys();
        // Compared as a set, so the order is free but an extra or missing key fails.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 (QSet<QString>{"id", "email", "access_token", "refresh_token", "created_at"}));
        QCOMPARE(body.value(u"email").toString(), "ann@example.com");
        QCOMPARE(body.value(u"created_at").toString(), "2023-11-14T22:13:20Z");
        // Using the new token shows that it works and belongs to the account the login named.
        QCOMPARE(f.client.get("/user/detail", body.value(u"access_token").toString())
                     .json()
                     .toObject()
                     .value(u"id"),
                 body.value(u"id"));
    }

    void wrongCodesLockTheAddressOut()
    {
        Fixture f;
        QVERIFY(f.ready());
        QCOMPARE(f.client.post("/auth/request-password", emailBody("ann@example.com")).status, 200);
        const QString code = lastCode(f.harness.outboxPath(), "ann@example.com");
        // The attempt that reaches the limit is itself still answered with 400; the lockout shows
        // from the next request on. A login body carries just the code, so a wrong one names no
        // account to count it against.
        for (int i = 0; i < f.harness.settings.maxWrongCodes; ++i)
            QCOMPARE(f.client.post("/auth/login", codeBody("0000000000")).status, 400);
        // Even the right code is refused while the address is locked out.
        const Response locked = f.client.post("/auth/login", codeBody(code));
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.message(), "Too many wrong codes");
        // The lockout lasts 15 minutes by default: 22:13:20 plus 900 seconds is 22:28:20.
        QCOMPARE(locked.detail(), "Try again after 2023-11-14T22:28:20Z");

        // Moves to exactly the named moment, with no second added, so the lock must already be
        // open at its end time. The first code lived ten minutes and is gone by then, hence the
        // new request.
        f.harness.clock.advance(qint64(f.harness.settings.lockoutDuration.count()) * 1000);
        QCOMPARE(f.client.post("/auth/request-password", emailBody("ann@example.com")).status, 200);
        QCOMPARE(f.client.post("/auth/login", codeBody(lastCode(f.harness.outboxPath(), "ann@example.com")))
                     .status,
                 200);
    }

    void wrongCodesBelowTheLimitAreForgotten()
    {
        Fixture f;
        QVERIFY(f.ready());
        // One attempt short of the limit, so no lockout begins.
        for (int i = 0; i < f.harness.settings.maxWrongCodes - 1; ++i)
            QCOMPARE(f.client.post("/auth/login", codeBody("0000000000")).status, 400);
        f.harness.clock.advance(qint64(f.harness.settings.lockoutDuration.count()) * 1000 + 1000);
        // This answer would be 400 even if the old attempts still counted, since the attempt that
        // reaches the limit gets 400 too. The sign-in below decides: with the old ones counted it
        // would be refused with 429.
        QCOMPARE(f.client.post("/auth/login", codeBody("0000000000")).status, 400);
        QVERIFY(signIn(f.client, f.harness.outboxPath(), "ann@example.com"));
    }

    void userDetail_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("signed in") << "valid" << 200 << QString();
        QTest::newRow("no token") << "none" << 401 << "Unauthorized";
        QTest::newRow("unknown token") << "unknown" << 401 << "Unauthorized";
        QTest::newRow("the refresh token") << "refresh" << 401 << "Unauthorized";
        QTest::newRow("expired token") << "expired" << 403 << "Access token expired";
        QTest::newRow("token replaced by a refresh") << "replaced" << 401 << "Unauthorized";
        QTest::newRow("deleted account") << "deleted" << 410 << "Account deleted";
    }
    void userDetail()
    {
        QFETCH(QString, scenario);
        QFETCH(int, status);
        QFETCH(QString, message);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& device = f.devices[0];
        QString token = device.accessToken;
        if (scenario == "none")
            token.clear();
        if (scenario == "unknown")
            token = "not-a-token";
        if (scenario == "refresh")
            token = device.refreshToken;
        // Exactly the lifetime and not a millisecond more: a token is already expired at the
        // moment its life ends.
        if (scenario == "expired")
            f.harness.clock.advance(qint64(f.harness.settings.accessTokenLifetime.count()) * 1000);
        // token keeps the old access token, which a refresh makes unknown (401) at once, although
        // its own time has not run out.
        if (scenario == "replaced")
            QCOMPARE(
                f.client.post("/token/refresh", QJsonObject{{"refresh_token", device.refreshToken}}).status,
                200);
        // Deleting is a GET here. Afterwards the same token has to give 410 and not 401, so the
        // server must still recognise tokens of a deleted account.
        if (scenario == "deleted")
            QCOMPARE(f.client.get("/v1/user/delete", token).status, 200);

        const Response response = f.client.get("/user/detail", token);
        QCOMPARE(response.status, status);
        if (status == 200) {
            // The whole object is compared, so any additional field in the reply fails the row.
            QCOMPARE(response.json().toObject(), (QJsonObject{{"id", device.userId},
                                                              {"email", "ann@example.com"},
                                                              {"created_at", "2023-11-14T22:13:20Z"}}));
        } else {
            QCOMPARE(response.message(), message);
        }
        if (status == 410)
            QCOMPARE(response.detail(), "This account no longer exists");
    }

    void refresh_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refresh token") << "valid" << 200 << QString();
        QTest::newRow("after the access token expired") << "accessExpired" << 200 << QString();
        QTest::newRow("unknown") << "unknown" << 401 << "Unknown refresh token";
        QTest::newRow("the access token") << "access" << 401 << "Unknown refresh token";
        QTest::newRow("expired") << "expired" << 401 << "Refresh token expired";
        QTest::newRow("deleted account") << "deleted" << 410 << "Account deleted";
        QTest::newRow("camel-case key") << "camel" << 400 << "refreshToken is not expected";
    }
    void refresh()
    {
        QFETCH(QString, scenario);
        QFETCH(int, status);
        QFETCH(QString, message);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& device = f.devices[0];
        QString token = device.refreshToken;
        QString key = "refresh_token";
        // Works because a refresh token outlives an access token. With settings that made it
        // shorter, this row would get 401 instead.
        if (scenario == "accessExpired")
            f.harness.clock.advance(qint64(f.harness.settings.accessTokenLifetime.count()) * 1000 + 1000);
        if (scenario == "unknown")
            token = "not-a-token";
        if (scenario == "access")
            token = device.accessToken;
        // Again the exact end of the lifetime, which already counts as expired.
        if (scenario == "expired")
            f.harness.clock.advance(qint64(f.harness.settings.refreshTokenLifetime.count()) * 1000);
        if (scenario == "deleted")
            QCOMPARE(f.client.get("/v1/user/delete", device.accessToken).status, 200);
        // The token is valid here, so the refusal comes from the key's spelling alone.
        if (scenario == "camel")
            key = "refreshToken";

        const Response response = f.client.post("/token/refresh", QJsonObject{{key, token}});
        QCOMPARE(response.status, status);
        if (status != 200) {
            QCOMPARE(response.message(), message);
            return;
        }
        const QString fresh = response.json().toObject().value(u"access_token").toString();
        // The reply holds no new refresh token, so a client goes on using the one it has.
        QCOMPARE(response.json().toObject().keys(), QStringList{"access_token"});
        QVERIFY(fresh != device.accessToken);
        QCOMPARE(f.client.get("/user/detail", fresh).status, 200);
    }

    void deletingWipesTheAccountAndFreesTheAddress()
    {
        // The same address twice gives two devices of one account, each with its own tokens. The
        // first deletes the account and the second shows what the others get to see.
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& first = f.devices[0];
        const Device& second = f.devices[1];
        // The event and the push token give the account rows in those tables. Without them the
        // zero counts at the end would hold even if deleting removed nothing.
        QCOMPARE(f.client.post("/v1/sync", syncRequest({sessionEvent(eventId(0, 0, "A"))}), first.accessToken)
                     .status,
                 200);
        QCOMPARE(f.client
                     .post("/v1/push-notification-token",
                           QJsonObject{{"token", "abc"}, {"device_name", "Mac"}}, first.accessToken)
                     .status,
                 200);

        const Response deleted = f.client.get("/v1/user/delete", first.accessToken);
        QCOMPARE(deleted.status, 200);
        // Every device of the account hears it, also for its other requests.
        QCOMPARE(f.client.get("/user/detail", second.accessToken).status, 410);
        QCOMPARE(f.client.post("/v1/sync", syncRequest({}), second.accessToken).status, 410);
        QCOMPARE(f.client.post("/token/refresh", QJsonObject{{"refresh_token", second.refreshToken}}).status,
                 410);

        // Signs in with a capital A. An account still holding the address would be found whatever
        // the case and would answer with its old id and spelling, as oneAddressIsOneAccount shows;
        // a new id and the spelling just typed mean the address was free.
        const auto again = signIn(f.client, f.harness.outboxPath(), "Ann@example.com");
        QVERIFY(again);
        QVERIFY(again->userId != first.userId);
        QCOMPARE(again->email, "Ann@example.com");
        const QJsonObject reply =
            f.client.post("/v1/sync", syncRequest({}), again->accessToken).json().toObject();
        QCOMPARE(reply.value(u"new_events").toArray().size(), 0);
        QCOMPARE(f.client.get("/v1/push-notification-token", again->accessToken).json().toArray().size(), 0);
        // countRows() gives -1 for a failed query, so a renamed table or column fails here and is
        // not mistaken for an empty one.
        for (const char* table : {"events", "push_tokens", "login_codes"})
            QCOMPARE(countRows(f.harness.databasePath(),
                               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE account_id = ?").arg(table),
                               {first.userId}),
                     0);
        // The account's row may remain, as long as it no longer holds the address. The query
        // therefore counts just a row that still has one.
        QCOMPARE(countRows(f.harness.databasePath(),
                           "SELECT COUNT(*) FROM accounts WHERE email IS NOT NULL AND id = ?",
                           {first.userId}),
                 0);
    }

    void oneAddressIsOneAccount()
    {
        // The second address differs from the first in case alone. Its sign-in also needs the
        // outbox to name the address as typed, because lastCode() compares exactly.
        Fixture f({"ann@example.com", "ANN@example.com", "bob@example.com"});
        QVERIFY(f.ready());
        const Device& mac = f.devices[0];
        const Device& laptop = f.devices[1];
        const Device& other = f.devices[2];
        // Two sign-ins on one account give the same user id, which is how a second device finds
        // the first one's data.
        QCOMPARE(laptop.userId, mac.userId);
        QCOMPARE(laptop.email, "ann@example.com"); // as first given
        QVERIFY(other.userId != mac.userId);
    }
};

QTEST_GUILESS_MAIN(TestAccounts)
#include "test_accounts.moc"
