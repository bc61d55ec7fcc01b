#pragma once

#include "app/growth/types/UsageAnalyticsClient.h"
#include "platform/time/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QUrl>
#include <memory>

class QJsonObject;
class QNetworkReply;

namespace kairu {

class Clock;

// Sends usage calls to the deployment's collector as JSON batches over HTTP. Calls wait in memory only (at
// most `maxQueued`; beyond that the oldest go and are counted) and go out together every flush interval and
// once at quit.
//
// The request: POST to the endpoint, "Content-Type: application/json", the token as
// "Authorization: Bearer <token>" (never in the address, the body or a log line), and the body
//   {"sent_at": "<ISO-8601 UTC>", "dropped": <calls dropped since the last batch that arrived>,
//    "batch": [<call>, ...]}
// where each call, oldest first, is one of
//   {"type": "track", "event": <name>, "properties": {...}, "distinct_id": <id>, "time": <ms since epoch>}
//     ("properties" is left out for an event sent without any)
//   {"type": "identify", "distinct_id": <user id>, "anonymous_id": <this process's id>, "time": ...}
//   {"type": "profile_set", "properties": {...}, "distinct_id": <id>, "time": ...}
//   {"type": "profile_add", "properties": {<name>: <amount>}, "distinct_id": <id>, "time": ...}
// The distinct id is the identified user's, else a random id made once per process. Any 2xx answer means
// the batch arrived; anything else, or no answer within `replyTimeout`, keeps it for the next flush.
class HttpUsageAnalyticsClient final : public QObject, public UsageAnalyticsClient
{
public:
    static constexpr qsizetype maxQueued = 1000;
    static constexpr std::chrono::seconds quitDeadline{2};
    static constexpr std::chrono::seconds replyTimeout{30};

    // An endpoint that is neither https nor http to this machine is refused: the client then sends nothing.
    HttpUsageAnalyticsClient(const QUrl& endpoint, const Clock& clock, Scheduler& scheduler,
                             QObject* parent = nullptr);
    ~HttpUsageAnalyticsClient() override;

    static bool acceptsEndpoint(const QUrl& endpoint);
    // The client a deployment configured: this one when both the endpoint and the token are set and the
    // endpoint is accepted, else the null client, and nothing leaves the machine.
    static std::shared_ptr<UsageAnalyticsClient> forSettings(const std::optional<QString>& endpoint,
                                                             const std::optional<QString>& token,
                                                             const Clock& clock, Scheduler& scheduler);

    void initialize(const QString& token, std::chrono::seconds flushInterval) override;
    void track(const QString& event, const std::optional<QVariantMap>& properties) override;
    void identify(const QString& distinctId) override;
    void reset(std::function<void()> completion) override;
    void setProfileProperties(const QVariantMap& properties) override;
    void incrementProfileProperty(const QString& name, double by) override;
    QFuture<void> flushAtQuit() override;

    // Sends what waits, unless a batch is on its way.
    void flush();
    qsizetype queued() const { return m_queue.size(); }
    // Whether a batch is on its way.
    bool sending() const { return m_joining || !m_reply.isNull(); }
    qint64 dropped() const { return m_dropped; }

private:
    void enqueue(QJsonObject call);
    void post();
    void send(const QByteArray& body);
    void finished(QNetworkReply* reply);
    void finishQuit();
    QString distinctId() const;

    QUrl m_endpoint;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    QNetworkAccessManager m_network;
    QByteArray m_token;
    QString m_anonymousId;
    QString m_userId;
    // Each call as compact JSON, made when it is queued, so a batch is only joined when it goes.
    QList<QByteArray> m_queue;
    qint64 m_dropped = 0;
    bool m_joining = false;
    QPointer<QNetworkReply> m_reply;
    QList<QByteArray> m_sending;
    qint64 m_droppedSent = 0;
    Cancellable m_flushTimer;
    Cancellable m_replyDeadline;
    std::shared_ptr<QPromise<void>> m_quit;
    Cancellable m_quitDeadline;
};

} // namespace kairu
