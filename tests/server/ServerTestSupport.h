#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/KairuServer.h"
#include "server/ServerSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebSocket>
#include <memory>
#include <optional>

namespace kairu::server::test {

// A server in this process on 127.0.0.1, free ports, a fresh data folder and a clock the test moves.
class ServerHarness
{
public:
    explicit ServerHarness(ServerSettings settings = {});
    ~ServerHarness();

    bool started() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Stops and starts again on the same folder (and so on the same ports).
    bool restart();
    // Stops, deletes everything in the data folder and starts afresh (on new ports).
    bool wipe();

    ManualClock clock;
    QtScheduler scheduler;
    ServerSettings settings;
    KairuServer& server() { return *m_server; }
    quint16 httpPort() const { return m_server->httpPort(); }
    quint16 websocketPort() const { return m_server->websocketPort(); }
    QString outboxPath() const { return m_server->outboxPath(); }
    QString databasePath() const { return m_server->databasePath(); }

private:
    bool start();

    QTemporaryDir m_folder;
    std::unique_ptr<KairuServer> m_server;
    QString m_error;
};

struct Response
{
    int status = 0;
    QByteArray body;
    QByteArray location; // the "Location" header of a redirect
    QJsonValue json() const;
    QString message() const { return json().toObject().value(u"message").toString(); }
    QString detail() const { return json().toObject().value(u"detail").toString(); }
};

// Real HTTP over loopback, never through a proxy.
class HttpClient
{
public:
    explicit HttpClient(quint16 port);
    void setPort(quint16 port) { m_port = port; }

    Response send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                  const QString& accessToken = {});
    Response post(const QString& path, const QJsonValue& body, const QString& accessToken = {});
    Response get(const QString& path, const QString& accessToken = {})
    {
        return send("GET", path, {}, accessToken);
    }

private:
    quint16 m_port;
    QNetworkAccessManager m_manager;
};

struct Device
{
    QString userId;
    QString email;
    QString accessToken;
    QString refreshToken;
};

// The newest code the outbox holds for `email`.
QString lastCode(const QString& outboxPath, const QString& email);
// Asks for a code, reads it from the outbox and logs in: one new device of the account.
std::optional<Device> signIn(HttpClient& client, const QString& outboxPath, const QString& email);

// Actor ids of two devices, for the event ids they make.
inline const QString actorA = QStringLiteral("AAAA-1111");
inline const QString actorB = QStringLiteral("BBBB-2222");

// An event id of the app's clock: second `second` after a fixed stamp, counter `counter`, actor `actor`.
QString eventId(int second, int counter, const QString& actor);
// Records as the app writes them.
QJsonObject sessionEvent(const QString& id, const QString& name = QStringLiteral("Deep work"));
QJsonObject statusEvent(const QString& id, const QString& type = QStringLiteral("SESSION"),
                        const QString& actor = QStringLiteral("ACTOR-A"));
QJsonObject syncRequest(const QList<QJsonObject>& events, const QString& syncToken = {},
                        const QString& lastSyncId = {});
QByteArray compact(const QJsonValue& value);
// One number read from the server's database, through a connection of the test's own.
qint64 countRows(const QString& databasePath, const QString& sql, const QVariantList& values = {});

// The usual start of a test: a server, a client of its HTTP API and one signed-in device per address.
class Fixture
{
public:
    explicit Fixture(const QStringList& emails = {}, const ServerSettings& settings = {});
    bool ready() const { return harness.started() && devices.size() == m_expected; }

    ServerHarness harness;
    HttpClient client;
    QList<Device> devices;

private:
    qsizetype m_expected;
};

// kairu-server as a child process; `program` is the build's.
class ServerProcess
{
public:
    ServerProcess(QString program, QStringList arguments);
    ~ServerProcess() { kill(); }

    // Waits for the line that names the ports.
    bool start();
    // SIGKILL: no clean shutdown of any kind.
    void kill();

    quint16 httpPort = 0;
    quint16 websocketPort = 0;

private:
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    QByteArray m_output;
};

// A websocket client of one device, driven synchronously.
class SocketClient
{
public:
    SocketClient();
    // Opens ws://127.0.0.1:port/?token=...; false when the server refused or nothing answered.
    bool open(quint16 port, const QString& accessToken);
    void sendSync(const QJsonObject& request);
    void sendBinary(const QByteArray& bytes) { m_socket.sendBinaryMessage(bytes); }
    void sendText(const QString& text) { m_socket.sendTextMessage(text); }
    // The next text frame, parsed; nothing when none came within the time.
    std::optional<QJsonObject> next(int timeoutMs = 5000);
    // Whether a frame arrives within `timeoutMs` (used to show that none does).
    bool hasFrameWithin(int timeoutMs);
    bool waitClosed(int timeoutMs = 5000);
    QWebSocketProtocol::CloseCode closeCode() const { return m_socket.closeCode(); }
    QString closeReason() const { return m_socket.closeReason(); }
    QWebSocket& socket() { return m_socket; }

private:
    QWebSocket m_socket;
    QList<QString> m_frames;
};

} // namespace kairu::server::test
