/*
 * Queues usage calls as JSON and posts them in batches, one batch at a time. enqueue() stamps and
 * stores a call; flush(), run by a timer, or flushAtQuit() starts post(), which moves the queue
 * into m_sending and has a worker join it. send() then posts the body, and finished() either lets
 * the batch go or puts it back ahead of newer calls. m_joining and m_reply together tell that a
 * batch is under way. Once flushAtQuit() has run, no new calls are taken.
 */
#include "app/growth/HttpUsageAnalyticsClient.h"

#include "app/growth/UsageLog.h"
#include "platform/network/TrustedAddress.h"
#include "platform/time/BackgroundPool.h"
#include "platform/time/Clock.h"
#include "platform/time/WhenFinished.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <QtConcurrent>

namespace kairu {

namespace {

bool acceptedWithWarning(const QUrl& endpoint)
{
    if (HttpUsageAnalyticsClient::acceptsEndpoint(endpoint))
        return true;
    qCWarning(lcUsage) << "The usage endpoint is not https or http to this machine: no usage is sent";
    return false;
}

} // namespace

HttpUsageAnalyticsClient::HttpUsageAnalyticsClient(const QUrl& endpoint, const Clock& clock,
                                                   Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_endpoint(acceptedWithWarning(endpoint) ? endpoint : QUrl()), m_clock(clock),
      m_scheduler(scheduler), m_anonymousId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

HttpUsageAnalyticsClient::~HttpUsageAnalyticsClient()
{
    // What is still on its way is lost with the process; nothing is kept on disk.
    if (m_reply) {
        // abort() emits finished at once, which would otherwise run finished() on an object that
        // is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool HttpUsageAnalyticsClient::acceptsEndpoint(const QUrl& endpoint)
{
    return isSecureOrLoopback(endpoint);
}

std::shared_ptr<UsageAnalyticsClient>
HttpUsageAnalyticsClient::forSettings(const std::optional<QString>& endpoint,
                                      const std::optional<QString>& token, const Clock& clock,
                                      Scheduler& scheduler)
{
    // A missing setting ends the check before the warning, so only a refused address is logged.
    if (!endpoint || !token || !acceptedWithWarning(QUrl(*endpoint)))
        return std::make_shared<NullUsageAnalyticsClient>();
    return std::make_shared<HttpUsageAnalyticsClient>(QUrl(*endpoint), clock, scheduler);
}

void HttpUsageAnalyticsClient::initialize(const QString& token, std::chrono::seconds flushInterval)
{
    m_token = token.toUtf8();
    // An empty endpoint marks a refused one: no timer starts here, and enqueue() discards calls.
    if (m_endpoint.isEmpty())
        return;
    m_flushTimer = m_scheduler.every(flushInterval, [this] { flush(); });
}

void HttpUsageAnalyticsClient::track(const QString& event, const std::optional<QVariantMap>& properties)
{
    QJsonObject call{{u"type"_qs, u"track"_qs}, {u"event"_qs, event}};
    if (properties)
        call.insert(u"properties"_qs, QJsonObject::fromVariantMap(*properties));
    enqueue(std::move(call));
}

void HttpUsageAnalyticsClient::identify(const QString& distinctId)
{
    // Set before queuing, so this call already carries the new id as its distinct id, next to the
    // anonymous one.
    m_userId = distinctId;
    enqueue({{u"type"_qs, u"identify"_qs}, {u"anonymous_id"_qs, m_anonymousId}});
}

void HttpUsageAnalyticsClient::reset(std::function<void()> completion)
{
    // clear() leaves a null string, which distinctId() reads as no user; calls already queued keep
    // the id they were stamped with.
    m_userId.clear();
    if (completion)
        completion();
}

void HttpUsageAnalyticsClient::setProfileProperties(const QVariantMap& properties)
{
    enqueue({{u"type"_qs, u"profile_set"_qs}, {u"properties"_qs, QJsonObject::fromVariantMap(properties)}});
}

void HttpUsageAnalyticsClient::incrementProfileProperty(const QString& name, double by)
{
    enqueue({{u"type"_qs, u"profile_add"_qs}, {u"properties"_qs, QJsonObject{{name, by}}}});
}

QString HttpUsageAnalyticsClient::distinctId() const
{
    return m_userId.isNull() ? m_anonymousId : m_userId;
}

void HttpUsageAnalyticsClient::enqueue(QJsonObject call)
{
    if (m_endpoint.isEmpty() || m_quit)
        return;
    call.insert(u"distinct_id"_qs, distinctId());
    call.insert(u"time"_qs, m_clock.nowMSecsSinceEpoch());
    // With 1000 calls waiting, the oldest goes before the new one is added, so the queue stays at
    // 1000.
    if (m_queue.size() >= maxQueued) {
        m_queue.removeFirst();
        ++m_dropped;
    }
    m_queue.append(QJsonDocument(call).toJson(QJsonDocument::Compact));
}

void HttpUsageAnalyticsClient::flush()
{
    if (sending() || m_queue.isEmpty())
        return;
    post();
}

void HttpUsageAnalyticsClient::post()
{
    m_sending = std::exchange(m_queue, {});
    // Remembered apart from m_dropped, which can still grow while this batch is on its way.
    m_droppedSent = m_dropped;
    // No reply exists during the join, so this flag alone keeps flush() from starting a second
    // batch.
    m_joining = true;
    const QByteArray head = R"({"sent_at":")" + m_clock.now().toUTC().toString(Qt::ISODateWithMs).toUtf8() +
                            R"(","dropped":)" + QByteArray::number(m_droppedSent) + R"(,"batch":[)";
    // A full batch is a few hundred kilobytes to copy together: a worker does it, not the GUI thread.
    const QFuture<QByteArray> body =
        QtConcurrent::run(BackgroundPool::shared(), [head, batch = m_sending]() -> QByteArray {
            return head + batch.join(',') + "]}";
        });
    whenFinished(body, this, [this](const QFuture<QByteArray>& joined) {
        m_joining = false;
        send(joined.result());
    });
}

void HttpUsageAnalyticsClient::send(const QByteArray& body)
{
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + m_token);
    // Redirects are not followed, so the token goes to no other address; a 3xx answer counts as
    // not arrived.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network.post(request, body);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    // The reply may be gone by the deadline, hence the QPointer. Aborting it leads to finished(),
    // which keeps the batch.
    m_replyDeadline = m_scheduler.after(replyTimeout, [reply = QPointer(reply)] {
        if (reply)
            reply->abort();
    });
}

void HttpUsageAnalyticsClient::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    m_replyDeadline.cancel();
    // deleteLater() leaves the reply alive for now, so without this sending() would stay true and
    // block the next post().
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool arrived = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (arrived) {
        // With 5 drops reported in the batch and 2 more since, 7 - 5 leaves 2 for the next one.
        m_dropped -= m_droppedSent;
    } else {
        qCDebug(lcUsage) << "Usage batch not accepted, kept for the next flush: status" << status
                         << reply->error();
        // The failed batch goes back in front to keep the oldest first: 1000 returned and 3 new
        // calls lose the 3 oldest.
        m_sending += std::exchange(m_queue, {});
        m_queue = std::exchange(m_sending, {});
        while (m_queue.size() > maxQueued) {
            m_queue.removeFirst();
            ++m_dropped;
        }
    }
    m_sending.clear();
    if (!m_quit)
        return;
    // Calls that gathered behind a batch already under way at quit get a post of their own; a
    // failure ends the quit without another try.
    if (arrived && !m_queue.isEmpty())
        post();
    else
        finishQuit();
}

QFuture<void> HttpUsageAnalyticsClient::flushAtQuit()
{
    m_flushTimer.cancel();
    // A repeated call gets the same future and starts nothing new.
    if (m_quit)
        return m_quit->future();
    m_quit = std::make_shared<QPromise<void>>();
    m_quit->start();
    const QFuture<void> future = m_quit->future();
    if (!sending() && m_queue.isEmpty()) {
        finishQuit();
        return future;
    }
    m_quitDeadline = m_scheduler.after(quitDeadline, [this] {
        // The abort may already end the quit through finished(); finishQuit() copes with being
        // called twice.
        if (m_reply)
            m_reply->abort();
        finishQuit();
    });
    // If a batch is under way, finished() posts the rest once it arrives.
    if (!sending())
        post();
    return future;
}

void HttpUsageAnalyticsClient::finishQuit()
{
    m_quitDeadline.cancel();
    if (m_quit && !m_quit->future().isFinished())
        m_quit->finish();
}

} // namespace kairu
