// The stand-in server under load on loopback: 10 websocket clients (5 accounts of two devices) each send
// 2,000 events, one "V1/CLIENT_SYNC" at a time, waiting for each reply. Figures: events per second, the 99th
// percentile of the reply time, and the ratio of the run to a plain SQLite loop inserting the same rows with
// one commit each (targets: at least 5,000 events per second, a p99 of at most 50 ms). The clients' frames
// are written before the run, so the clients' own JSON work, on the same machine, is not counted as the
// server's.
#include "ServerThread.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kairu;
using namespace kairu::server;
using kairu::bench::ServerThread;

namespace {

constexpr int kAccounts = 5;
constexpr int kDevicesPerAccount = 2;
constexpr int kEventsPerClient = 2000;
constexpr int kTimeLimitMs = 300'000;

// The thousands of the index raise the number after the date and the remainder is written in base
// 36, so ids stay distinct within a client, and the device suffix separates clients. Client 3,
// index 1234 gives 100001 and 234 = 6*36 + 18, hence "20240501100001.0006i@DEVICE-3".
QString eventId(int client, int index)
{
    return QStringLiteral("20240501%1.%2@DEVICE-%3")
        .arg(100000 + index / 1000, 6, 10, QLatin1Char('0'))
        .arg(QString::number(index % 1000, 36), 5, QLatin1Char('0'))
        .arg(client);
}

// The one id fills the payload's id and both event ids, so each record stays distinct under the
// UNIQUE(account_id, origin_event_id) of the plain table.
QJsonObject event(int client, int index)
{
    const QString id = eventId(client, index);
    return QJsonObject{{"object_id", "SESSION"},
                       {"type", "ADD_SESSION"},
                       {"payload", QJsonObject{{"id", id},
                                               {"name", "Deep work"},
                                               {"notes", ""},
                                               {"start_date", "2024-05-01T08:00:00Z"},
                                               {"end_date", "2024-05-01T08:25:00Z"},
                                               {"type", "fullFocus"},
                                               {"project_id", ""},
                                               {"meta", QJsonArray{}}}},
                       {"local_event_id", id},
                       {"origin_event_id", id}};
}

// A client's frame for `event` around its sync token: what comes before the token, and what after.
struct FrameParts
{
    QByteArray before;
    QByteArray after;

    // Joins bytes only, which keeps JSON building out of the send path during the run.
    QByteArray with(const QString& syncToken) const { return before + syncToken.toLatin1() + after; }
};

QByteArray clientSync(const QJsonObject& event, const QString& syncToken)
{
    const QJsonObject request{{"client_last_sync_id", event.value(u"local_event_id")},
                              {"sync_token", syncToken},
                              {"event_sources", QJsonArray{event}},
                              {"current_device_token", ""},
                              {"live_activity_update_token", ""},
                              {"live_activity_start_token", ""},
                              {"notify_in_second", 0},
                              {"relative_second_elapsed", 0},
                              {"overflow_second", 0},
                              {"notify_ending_soon_second", 0}};
    return QJsonDocument(QJsonObject{{"type", "V1/CLIENT_SYNC"}, {"payload", request}})
        .toJson(QJsonDocument::Compact);
}

// The token is plain ASCII ("<position>.<tag>.<base64url>"), so it needs no escaping inside the JSON string.
FrameParts frameParts(const QJsonObject& event)
{
    // Nothing in the event contains this text (its ids have "@DEVICE-"), so the first match is the
    // token's place. The marker is ASCII, so its 7 characters are also 7 bytes of the frame.
    const QString marker = QStringLiteral("@TOKEN@");
    const QByteArray frame = clientSync(event, marker);
    const qsizetype at = frame.indexOf(marker.toLatin1());
    return FrameParts{frame.left(at), frame.mid(at + marker.size())};
}

// One simulated device. The message handler keeps a pointer to its Client, so the vector holding
// them must not grow or move once the handlers are connected.
struct Client
{
    int number = 0;
    std::vector<FrameParts> frames;
    QString accessToken;
    std::unique_ptr<QWebSocket> socket;
    // Empty until the first reply, so each client's first frame carries an empty token; later
    // frames carry the token of the reply before.
    QString syncToken;
    // Frames sent so far and also the index of the next one; with one request in flight it equals
    // the number of replies due so far.
    int sent = 0;
    QElapsedTimer sentAt;
};

// One commit per row, as the server commits per request.
double plainInsertSeconds(const QString& path, int clients)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // WAL with synchronous=NORMAL syncs at checkpoints rather than at each commit. The UNIQUE
    // constraint adds an index that each insert has to update too.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, account_id TEXT NOT NULL,"
                 " device_id INTEGER NOT NULL, origin_event_id TEXT NOT NULL, record TEXT NOT NULL,"
                 " UNIQUE(account_id, origin_event_id))",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO events(account_id, device_id, origin_event_id, record) VALUES(?, ?, ?, ?)", -1,
        &insert, nullptr);
    // Started after the schema and the prepared statement, so the figure covers the rows alone,
    // including building their JSON.
    QElapsedTimer timer;
    timer.start();
    for (int client = 0; client < clients; ++client) {
        const QByteArray account = QByteArray::number(client / kDevicesPerAccount);
        for (int index = 0; index < kEventsPerClient; ++index) {
            const QJsonObject record = event(client, index);
            const QByteArray origin = record.value(u"origin_event_id").toString().toUtf8();
            const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the buffers need not
            // outlive the call.
            sqlite3_bind_text(insert, 1, account.constData(), int(account.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, client);
            sqlite3_bind_text(insert, 3, origin.constData(), int(origin.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, json.constData(), int(json.size()), SQLITE_TRANSIENT);
            // No BEGIN precedes it, so SQLite runs each step as a transaction of its own. The
            // reset after it is required before the statement can be bound again.
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return seconds;
}

void BM_WebsocketSync(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared before the server thread and so destroyed after it: the directory is removed
        // only once the thread object is gone.
        QTemporaryDir folder;
        ServerThread thread(folder.filePath("server"));
        if (!thread.started()) {
            state.SkipWithError("the server did not start");
            return;
        }
        const quint16 websocketPort = thread.server().websocketPort();

        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        std::vector<Client> clients(kAccounts * kDevicesPerAccount);
        for (int i = 0; i < int(clients.size()); ++i) {
            const QString email = QStringLiteral("user%1@example.com").arg(i / kDevicesPerAccount);
            clients[i].number = i;
            clients[i].accessToken = thread.signIn(manager, email);
        }

        // Serves twice, first until all sockets are connected and then until all clients are
        // finished. It is also the context of the handlers, and being declared after the clients
        // it dies first, so sockets torn down later call no handler that refers to dead locals.
        QEventLoop loop;
        int opened = 0;
        int finished = 0;
        std::vector<qint64> replyNanos;
        replyNanos.reserve(clients.size() * kEventsPerClient);
        for (Client& client : clients) {
            client.socket = std::make_unique<QWebSocket>();
            client.socket->setProxy(QNetworkProxy::NoProxy);
            QObject::connect(client.socket.get(), &QWebSocket::connected, &loop, [&] {
                if (++opened == int(clients.size()))
                    loop.quit();
            });
            QObject::connect(
                client.socket.get(), &QWebSocket::textMessageReceived, &loop,
                [&, c = &client](const QString& text) {
                    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                    if (message.value(u"type").toString() != u"V1/SERVER_SYNC")
                        return; // the other device's nudges: this client syncs anyway
                    replyNanos.push_back(c->sentAt.nsecsElapsed());
                    c->syncToken = message.value(u"payload").toObject().value(u"sync_token").toString();
                    // sent already counts the frame just answered: it is 1 at the first reply and
                    // 2,000 at the last, when nothing is left to send.
                    if (c->sent == kEventsPerClient) {
                        if (++finished == int(clients.size()))
                            loop.quit();
                        return;
                    }
                    c->sentAt.start();
                    c->socket->sendBinaryMessage(c->frames[size_t(c->sent++)].with(c->syncToken));
                });
            client.socket->open(QUrl(
                QStringLiteral("ws://127.0.0.1:%1?token=%2").arg(websocketPort).arg(client.accessToken)));
        }
        QTimer limit; // bounds the whole run, connecting included
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(kTimeLimitMs);
        loop.exec();
        // Connection errors have no handler, so a client that fails to connect shows up here once
        // the time limit ends the loop.
        if (opened != int(clients.size())) {
            state.SkipWithError("not every client connected");
            return;
        }

        // Built between the two loop runs, before the run timer starts. The limit timer keeps
        // counting meanwhile.
        for (Client& client : clients) {
            client.frames.reserve(kEventsPerClient);
            for (int index = 0; index < kEventsPerClient; ++index)
                client.frames.push_back(frameParts(event(client.number, index)));
        }
        QElapsedTimer run;
        run.start();
        for (Client& client : clients) {
            client.sentAt.start();
            client.socket->sendBinaryMessage(client.frames[size_t(client.sent++)].with(client.syncToken));
        }
        loop.exec();
        const double seconds = double(run.nsecsElapsed()) / 1e9;
        if (finished != int(clients.size())) {
            state.SkipWithError("the run did not finish in time");
            return;
        }
        state.SetIterationTime(seconds);

        std::sort(replyNanos.begin(), replyNanos.end());
        const double events = double(clients.size()) * kEventsPerClient;
        // The same temporary folder puts this file on the same file system as the server's folder,
        // and by now the clients have stopped sending.
        const double plain = plainInsertSeconds(folder.filePath("plain.sqlite"), int(clients.size()));
        state.counters["events_per_s"] = events / seconds;
        // With 20,000 replies this is index 19,800. The vector is not empty, since every client
        // has finished.
        state.counters["p99_reply_ms"] = double(replyNanos[size_t(double(replyNanos.size()) * 0.99)]) / 1e6;
        state.counters["plain_insert_s"] = plain;
        // Above 1 the server took longer than the plain loop; a run of 4 s is 5,000 events per
        // second.
        state.counters["ratio_to_plain"] = seconds / plain;
        for (Client& client : clients)
            client.socket->close();
    }
}
BENCHMARK(BM_WebsocketSync)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
