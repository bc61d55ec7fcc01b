/*
 * Runs a Kairu server for the tests, either inside the test process or as a child, and talks to it
 * as a client would over HTTP and websockets. Signing in follows the real path: ask for a code,
 * read it from the outbox file, then log in with it for the tokens. The calls look synchronous but
 * run the event loop while they wait, which is also what lets a server in the same process answer.
 * Helpers build event records and sync requests, and read the database directly for what the API
 * does not show. Failures come back as a value, such as status 0, -1 or nullopt, and the test has
 * to check it.
 */
#include "ServerTestSupport.h"

#include <QDir>

#include <QFile>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>

namespace kairu::server::test {

ServerHarness::ServerHarness(ServerSettings chosen) : settings(std::move(chosen))
{
    // The caller's dataFolder is always overwritten, so each harness works in its own temporary
    // folder whatever settings it was given.
    settings.dataFolder = m_folder.path() + QStringLiteral("/data");
    // Fewer rounds keep the tests quick; the hashing itself is the same.
    if (settings.codeHashIterations == ServerSettings{}.codeHashIterations)
        settings.codeHashIterations = 1000;
    start();
}

// Members go in reverse order of declaration: the server first, then its folder, then the
// settings, scheduler and clock it was built with. Moving m_server above them in the class would
// break that.
ServerHarness::~ServerHarness() = default;

bool ServerHarness::start()
{
    m_server = std::make_unique<KairuServer>(settings, clock, scheduler);
    auto started = m_server->start();
    m_error = started ? QString() : started.error();
    return started.has_value();
}

bool ServerHarness::restart()
{
    // start() builds the new server before the assignment drops the old one. Without this reset
    // two servers would exist over the same folder for a moment.
    m_server.reset();
    return start();
}

bool ServerHarness::wipe()
{
    m_server.reset();
    // If the folder can't be removed, start() is not reached and m_server stays empty. The port
    // and path accessors dereference it, so check the result before using them.
    return QDir(settings.dataFolder).removeRecursively() && start();
}

QJsonValue Response::json() const
{
    // A body that does not parse gives an empty object, so message() and detail() return empty
    // strings for it instead of failing.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

HttpClient::HttpClient(quint16 port) : m_port(port)
{
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

Response HttpClient::send(const QByteArray& method, const QString& path, const QByteArray& body,
                          const QString& accessToken)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    // The header is sent even without a token, as "Bearer " with nothing behind it. A test of a
    // missing token therefore exercises an empty one.
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    // A redirect is returned as it is, so that a test can check its status and Location instead of
    // the page it leads to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_manager.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The spy exists before this check and no events run in between, so the end of the request
    // can't slip past. After 20 seconds without an answer the status attribute is unset and the
    // status reads as 0.
    if (!reply->isFinished())
        finished.wait(20000);
    Response response{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                      reply->rawHeader("Location")};
    reply->deleteLater();
    return response;
}

Response HttpClient::post(const QString& path, const QJsonValue& body, const QString& accessToken)
{
    return send("POST", path, compact(body), accessToken);
}

QByteArray compact(const QJsonValue& value)
{
    // Anything that is neither an array nor an object is written as {}, so a test that needs a
    // malformed or scalar body has to pass its own bytes to send().
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

qint64 countRows(const QString& databasePath, const QString& sql, const QVariantList& values)
{
    static int connections = 0;
    const QString name = QStringLiteral("server-test-%1").arg(++connections);
    // Stays -1 when opening, running or reading fails, so a broken query can't pass for a count of
    // 0.
    qint64 count = -1;
    {
        // The inner block ends the lives of db and query before removeDatabase(), which must not
        // be called while either still uses the connection. The counter gives each call its own
        // name: server-test-1, then server-test-2.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(sql);
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            if (query.exec() && query.next())
                count = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

QString lastCode(const QString& outboxPath, const QString& email)
{
    QFile file(outboxPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString code;
    // The outbox holds one JSON object per line, oldest first, so the last match wins. The empty
    // piece after the final newline parses to an empty object and matches no address. The
    // comparison is case-sensitive, so pass the address as it was given when asking for the code.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject letter = QJsonDocument::fromJson(line).object();
        if (letter.value(u"to").toString() == email)
            code = letter.value(u"code").toString();
    }
    return code;
}

std::optional<Device> signIn(HttpClient& client, const QString& outboxPath, const QString& email)
{
    if (client.post(QStringLiteral("/auth/request-password"), QJsonObject{{QStringLiteral("email"), email}})
            .status != 200)
        return std::nullopt;
    const Response login =
        client.post(QStringLiteral("/auth/login"),
                    QJsonObject{{QStringLiteral("verification_token"), lastCode(outboxPath, email)}});
    if (login.status != 200)
        return std::nullopt;
    const QJsonObject user = login.json().toObject();
    // The address is the one the server returns, which can differ in case from the argument when
    // the account already existed.
    return Device{user.value(u"id").toString(), user.value(u"email").toString(),
                  user.value(u"access_token").toString(), user.value(u"refresh_token").toString()};
}

Fixture::Fixture(const QStringList& emails, const ServerSettings& settings)
    : harness(settings), client(harness.httpPort()), m_expected(emails.size())
{
    for (const QString& email : emails) {
        const auto device = signIn(client, harness.outboxPath(), email);
        // Stops at the first failed sign-in. devices is then shorter than m_expected and ready()
        // returns false, which a test must check before indexing devices.
        if (!device)
            return;
        devices.append(*device);
    }
}

QString eventId(int second, int counter, const QString& actor)
{
    const QDateTime stamp = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).addSecs(second);
    // eventId(5, 37, "A") gives 20240501100005.00011@A, since 37 is 11 in base 36. The fixed
    // widths make ids sort as text by second and then by counter, as long as the counter fits five
    // digits.
    return stamp.toString(QStringLiteral("yyyyMMddHHmmss")) + u'.' +
           QString::number(counter, 36).rightJustified(5, u'0') + u'@' + actor;
}

QJsonObject sessionEvent(const QString& id, const QString& name)
{
    // The session's id is derived from the event's, so events with different ids describe
    // different sessions. Local and origin ids are equal, as for an event made on the sending
    // device.
    const QJsonObject session{{QStringLiteral("id"), QString(id + QStringLiteral("-session"))},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("notes"), QStringLiteral("")},
                              {QStringLiteral("start_date"), QStringLiteral("2024-05-01T08:00:00Z")},
                              {QStringLiteral("end_date"), QStringLiteral("2024-05-01T08:25:00Z")},
                              {QStringLiteral("type"), QStringLiteral("fullFocus")},
                              {QStringLiteral("project_id"), QStringLiteral("")},
                              {QStringLiteral("meta"), QJsonArray{}}};
    return QJsonObject{{QStringLiteral("object_id"), QStringLiteral("SESSION")},
                       {QStringLiteral("type"), QStringLiteral("ADD_SESSION")},
                       {QStringLiteral("payload"), session},
                       {QStringLiteral("local_event_id"), id},
                       {QStringLiteral("origin_event_id"), id}};
}

QJsonObject statusEvent(const QString& id, const QString& type, const QString& actor)
{
    const QJsonObject category{{QStringLiteral("id"), QStringLiteral("")},
                               {QStringLiteral("title"), QStringLiteral("General")},
                               {QStringLiteral("status"), QStringLiteral("active")},
                               {QStringLiteral("hex_color"), QStringLiteral("one")}};
    // The actor in the payload is independent of the one inside the event id. A test that plays
    // two devices has to set both.
    const QJsonObject payload{{QStringLiteral("id"), QString(QStringLiteral("running-") + id)},
                              {QStringLiteral("name"), QStringLiteral("Deep work")},
                              {QStringLiteral("project"), category},
                              {QStringLiteral("start_date"), QStringLiteral("2024-05-01T10:00:00Z")},
                              {QStringLiteral("duration_second"), 1500},
                              {QStringLiteral("pause_buffer"), 0},
                              {QStringLiteral("meta"), QJsonArray{}},
                              {QStringLiteral("actor_id"), actor}};
    return QJsonObject{{QStringLiteral("object_id"), QStringLiteral("SESSION_STATUS")},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("payload"), payload},
                       {QStringLiteral("local_event_id"), id},
                       {QStringLiteral("origin_event_id"), id}};
}

QJsonObject syncRequest(const QList<QJsonObject>& events, const QString& syncToken, const QString& lastSyncId)
{
    QJsonArray array;
    for (const QJsonObject& event : events)
        array.append(event);
    return QJsonObject{
        {QStringLiteral("client_last_sync_id"),
         events.isEmpty() ? lastSyncId : events.last().value(u"local_event_id").toString()},
        {QStringLiteral("sync_token"), syncToken},
        {QStringLiteral("event_sources"), array},
        {QStringLiteral("current_device_token"), QStringLiteral("")},
        {QStringLiteral("live_activity_update_token"), QStringLiteral("")},
        {QStringLiteral("live_activity_start_token"), QStringLiteral("")},
        {QStringLiteral("notify_in_second"), 1500},
        {QStringLiteral("relative_second_elapsed"), 1500},
        {QStringLiteral("overflow_second"), 0},
        {QStringLiteral("notify_ending_soon_second"), 300},
    };
}

SocketClient::SocketClient()
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    // Frames are collected from construction on, so one that arrives while open() is still waiting
    // is kept for next().
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &m_socket,
                     [this](const QString& text) { m_frames.append(text); });
}

bool SocketClient::open(quint16 port, const QString& accessToken)
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1").arg(port));
    url.setQuery(QStringLiteral("token=") + accessToken);
    QSignalSpy connected(&m_socket, &QWebSocket::connected);
    QSignalSpy disconnected(&m_socket, &QWebSocket::disconnected);
    m_socket.open(url);
    // Waits up to 100 times 50 ms, about 5 seconds, and stops early on either outcome. The state
    // is checked as well below, because a server can accept the handshake and close right after
    // it.
    for (int i = 0; i < 100 && connected.isEmpty() && disconnected.isEmpty(); ++i)
        QTest::qWait(50);
    return !connected.isEmpty() && m_socket.state() == QAbstractSocket::ConnectedState;
}

void SocketClient::sendSync(const QJsonObject& request)
{
    // Requests go out as a binary message, while m_frames collects text messages alone.
    m_socket.sendBinaryMessage(compact(QJsonObject{{QStringLiteral("type"), QStringLiteral("V1/CLIENT_SYNC")},
                                                   {QStringLiteral("payload"), request}}));
}

std::optional<QJsonObject> SocketClient::next(int timeoutMs)
{
    if (!hasFrameWithin(timeoutMs))
        return std::nullopt;
    return QJsonDocument::fromJson(m_frames.takeFirst().toUtf8()).object();
}

bool SocketClient::hasFrameWithin(int timeoutMs)
{
    // The frame stays in the queue, so a following next() returns it. A frame that came earlier
    // also counts: to show that nothing new arrives, take the old ones out first.
    for (int waited = 0; m_frames.isEmpty() && waited < timeoutMs; waited += 20)
        QTest::qWait(20);
    return !m_frames.isEmpty();
}

bool SocketClient::waitClosed(int timeoutMs)
{
    for (int waited = 0; m_socket.state() != QAbstractSocket::UnconnectedState && waited < timeoutMs;
         waited += 20)
        QTest::qWait(20);
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

ServerProcess::ServerProcess(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

bool ServerProcess::start()
{
    m_process.setProgram(m_program);
    m_process.setArguments(m_arguments);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    // The space after the second number matters: output can arrive in pieces, and without it
    // "ws=80" could match before the rest of the port was read. The ^ ties the match to the very
    // start of the output, so this must be the first line printed.
    static const QRegularExpression ready(QStringLiteral("^kairu-server http=(\\d+) ws=(\\d+) "));
    for (int waited = 0; waited < 20000; waited += 50) {
        m_process.waitForReadyRead(50);
        m_output += m_process.readAllStandardOutput();
        const auto match = ready.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            httpPort = quint16(match.captured(1).toUInt());
            websocketPort = quint16(match.captured(2).toUInt());
            return true;
        }
        // Checked after reading, so a process that printed its line and then ended still counts as
        // started here, while one that ended without it fails at once and not after 20 seconds.
        if (m_process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void ServerProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Old output would make a later start() match the previous run's line and report its ports.
    m_output.clear();
}

} // namespace kairu::server::test
