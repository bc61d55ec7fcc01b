/*
 * Checks what survives when the server goes down, and how its command line is read. Persistence is
 * tested twice: with the real program killed right after it answers, and with a server restarted
 * inside the test process. The argument tests call the parser directly and start nothing, while
 * the last test runs the program to its end and looks at its exit code and error output. Data
 * folders lie in temporary directories, and a folder has to outlive every server started on it.
 */
#include "ServerTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

struct Finished
{
    int exitCode = -1;
    QByteArray errors;
};

// Meant for runs that end by themselves, such as a refused start. It blocks for up to 20 seconds
// and returns the exit code with everything written to standard error.
Finished runToEnd(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KAIRU_SERVER_PROGRAM), arguments);
    process.waitForFinished(20000);
    return {process.exitCode(), process.readAllStandardError()};
}

// A body without new_events gives an empty list, because Qt turns missing JSON values into empty
// ones. The events keep the order of the answer.
QList<QJsonObject> newEvents(const Response& response)
{
    QList<QJsonObject> events;
    for (const QJsonValue& event : response.json().toObject().value(u"new_events").toArray())
        events.append(event.toObject());
    return events;
}

} // namespace

class TestRestart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedServerKeepsWhatItAnswered()
    {
        QTemporaryDir folder;
        const QString data = folder.path() + QStringLiteral("/data");
        // Port 0 asks the system for any free port. The actual numbers are known only after
        // start(), so they are read from the object below.
        ServerProcess server(QStringLiteral(KAIRU_SERVER_PROGRAM),
                             {"--data", data, "--http-port", "0", "--ws-port", "0"});
        QVERIFY(server.start());
        const quint16 httpPort = server.httpPort;
        const quint16 websocketPort = server.websocketPort;
        HttpClient client(httpPort);
        const QString outbox = data + QStringLiteral("/outbox.jsonl");
        const auto mac = signIn(client, outbox, "ann@example.com");
        QVERIFY(mac);
        // Requests a second code while the first server still runs. It stays unused through all
        // the kills and is redeemed only after the last start.
        QCOMPARE(client.post("/auth/request-password", QJsonObject{{"email", "ann@example.com"}}).status,
                 200);
        const QString pendingCode = lastCode(outbox, "ann@example.com");

        QList<QJsonObject> sent;
        for (int round = 0; round < 3; ++round) {
            const QJsonObject event = sessionEvent(eventId(round, 0, "AAAA"));
            QCOMPARE(client.post("/v1/sync", syncRequest({event}), mac->accessToken).status, 200);
            sent.append(event);
            // The kill follows the 200 at once, with no orderly shutdown in between. Whatever the
            // server has confirmed must therefore be stored by the time it answers.
            server.kill();
            // The same command comes back on the same ports.
            QVERIFY(server.start());
            QCOMPARE(server.httpPort, httpPort);
            QCOMPARE(server.websocketPort, websocketPort);
        }

        // A code mailed before the kills still signs a second device in, whose first exchange gets
        // everything.
        const Response login = client.post("/auth/login", QJsonObject{{"verification_token", pendingCode}});
        QCOMPARE(login.status, 200);
        const QString laptop = login.json().toObject().value(u"access_token").toString();
        // The new device receives the three events of the three rounds, in the order they were
        // sent and with equal content.
        QCOMPARE(newEvents(client.post("/v1/sync", syncRequest({}), laptop)), sent);
        // The first device signed in before the first kill; its access token and its refresh token
        // must both still be accepted.
        QCOMPARE(client.get("/user/detail", mac->accessToken).status, 200);
        QCOMPARE(client.post("/token/refresh", QJsonObject{{"refresh_token", mac->refreshToken}}).status,
                 200);

        SocketClient socket;
        QVERIFY(socket.open(websocketPort, laptop));
        socket.sendSync(syncRequest({}));
        QVERIFY(socket.next());
    }

    void restartInProcessKeepsPortsAndData()
    {
        ServerHarness harness;
        const quint16 httpPort = harness.httpPort();
        const quint16 websocketPort = harness.websocketPort();
        HttpClient client(httpPort);
        const auto mac = signIn(client, harness.outboxPath(), "ann@example.com");
        QVERIFY(mac);
        QCOMPARE(client.post("/v1/sync", syncRequest({statusEvent(eventId(0, 0, "AAAA"))}), mac->accessToken)
                     .status,
                 200);
        // The client made before the restart is used again after it, which works only because the
        // HTTP port stays the same.
        QVERIFY(harness.restart());
        QCOMPARE(harness.httpPort(), httpPort);
        QCOMPARE(harness.websocketPort(), websocketPort);
        const QJsonObject reply =
            client.post("/v1/sync", syncRequest({}), mac->accessToken).json().toObject();
        // The second sync sends no events, so the status in its answer can only come from what was
        // stored before the restart.
        QCOMPARE(reply.value(u"status").toObject().value(u"actor_id").toString(), "ACTOR-A");
    }

    // An empty error means that the arguments must be accepted. The other rows give the full text
    // of the message, so rewording one in the parser means changing it here.
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("defaults") << QStringList{"--data", "/tmp/x"} << QString();
        QTest::newRow("port not a number")
            << QStringList{"--http-port", "web"} << "--http-port takes a whole number from 0 to 65535";
        QTest::newRow("port too large")
            << QStringList{"--ws-port", "70000"} << "--ws-port takes a whole number from 0 to 65535";
        QTest::newRow("the same port twice") << QStringList{"--http-port", "8080", "--ws-port", "8080"}
                                             << "--http-port and --ws-port must differ";
        // Zero is a valid port but not a valid lifetime, which starts at 1.
        QTest::newRow("no token lifetime")
            << QStringList{"--access-token-lifetime", "0"}
            << "--access-token-lifetime takes a whole number from 1 to 31536000";
        QTest::newRow("unknown option") << QStringList{"--port", "1"} << "Unknown option 'port'.";
        QTest::newRow("a stray argument") << QStringList{"serve"} << "unexpected argument serve";
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // The program name goes first, as in a real argument list.
        const auto settings = serverSettingsFromArguments(QStringList{"kairu-server"} + arguments);
        // error() is read only when parsing failed; success becomes an empty string and so matches
        // the row with the default settings.
        QCOMPARE(settings ? QString() : settings.error(), error);
    }

    void chosenSettings()
    {
        const auto settings = serverSettingsFromArguments(
            {"kairu-server", "--data", "/srv/k", "--http-port", "8080", "--ws-port", "8081", "--newsletters",
             " news , tips,news,", "--access-token-lifetime", "60", "--code-lifetime", "30",
             "--max-events-per-reply", "9"});
        QVERIFY(settings);
        QCOMPARE(settings->dataFolder, "/srv/k");
        QCOMPARE(settings->httpPort, 8080);
        QCOMPARE(settings->websocketPort, 8081);
        // From " news , tips,news," the blanks are trimmed, the second news is dropped and the
        // empty piece after the last comma is ignored. The order of first appearance stays.
        QCOMPARE(settings->newsletterVariants, (QStringList{"news", "tips"}));
        QCOMPARE(settings->accessTokenLifetime.count(), 60);
        QCOMPARE(settings->codeLifetime.count(), 30);
        QCOMPARE(settings->maxEventsPerReply, 9);
    }

    void programRefusesWhatItCannotDo()
    {
        QTemporaryDir folder;
        const Finished badPort = runToEnd({"--data", folder.path(), "--http-port", "web"});
        // Exit code 2 stands for arguments that cannot be used, 1 further down for a server that
        // could not start with valid ones.
        QCOMPARE(badPort.exitCode, 2);
        QVERIFY2(badPort.errors.contains("--http-port takes a whole number"), badPort.errors.constData());

        ServerProcess first(QStringLiteral(KAIRU_SERVER_PROGRAM), {"--data", folder.path() + "/one"});
        QVERIFY(first.start());
        // The first server is still running and holds the port. The second gets a data folder of
        // its own, so that the port is the only thing they compete for.
        const Finished taken =
            runToEnd({"--data", folder.path() + "/two", "--http-port", QString::number(first.httpPort)});
        QCOMPARE(taken.exitCode, 1);
        QVERIFY2(taken.errors.contains("cannot listen on 127.0.0.1"), taken.errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestRestart)
#include "test_restart.moc"
