/*
 * Works through a queue of tokens, one server call at a time. Queueing a token schedules a run on
 * the event loop; the run takes the head of the queue, has the old token deleted where a delete
 * handler exists, uploads the new one and, whatever the outcome, drops the head and goes on until
 * the queue is empty. The concrete stores at the end supply only the key and the server calls.
 */
#include "app/account/TokenStore.h"

#include "app/account/KairuNetworkManager.h"
#include "platform/defaults/UserDefaults.h"

#include <QLoggingCategory>

namespace kairu {

Q_LOGGING_CATEGORY(lcTokenStore, "kairu.account.tokens", QtInfoMsg)

TokenStore::TokenStore(QString prefKey, Handler deleteHandler, Handler handler,
                       std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_deleteHandler(std::move(deleteHandler)),
      m_prefKey(std::move(prefKey)), m_defaults(std::move(defaults))
{
    // `m_apiSent` stays false here, so a token restored from the defaults is sent again the first
    // time it is queued in this run of the app.
    m_token = m_defaults->stringForKey(m_prefKey).value_or(QString());
}

void TokenStore::onTokenUploadSuccess(const QString& newToken)
{
    m_apiSent = true;
    accept(newToken);
}

void TokenStore::uploadPushToken(const QString& newToken, bool isLoggedIn)
{
    // Appended even while a run is going on: processNext reads the queue again after each reply,
    // so the run picks the token up.
    m_tokenQueues.append(newToken);
    if (m_processing)
        return;
    m_processing = true;
    // The run starts later, as a task would: a token queued before it starts joins it, and the run keeps
    // the signed-in answer of the call that started it.
    QMetaObject::invokeMethod(
        this, [this, isLoggedIn] { processQueue(isLoggedIn); }, Qt::QueuedConnection);
}

QFuture<TokenStore::Reply> TokenStore::deleteCachedToken()
{
    // With nothing to delete, or no way to, the answer is a success with an empty body and no
    // server call.
    if (m_token.isEmpty() || !m_deleteHandler)
        return QtFuture::makeReadyFuture(Reply(QByteArray()));
    return m_deleteHandler(m_token);
}

void TokenStore::processQueue(bool isLoggedIn)
{
    // Signed out, the tokens stay queued for the next call.
    if (!isLoggedIn) {
        // Clears `m_processing`; otherwise later calls would return early and the queued tokens
        // would never start a run.
        finishProcessing();
        return;
    }
    processNext();
}

void TokenStore::processNext()
{
    while (!m_tokenQueues.isEmpty()) {
        // The head stays queued until its upload is answered. New tokens join only at the end, so
        // the one removed then is still this one.
        const QString next = m_tokenQueues.constFirst();
        const QString current = m_token;
        // With "A" accepted in this run and the queue A, B, the first is dropped without a call
        // and B is uploaded.
        if (current == next && m_apiSent) {
            m_tokenQueues.removeFirst();
            continue;
        }
        // Cleared before the calls: if the upload fails, `m_token` still names the old token,
        // which the server may have forgotten, and queueing it again has to send it.
        m_apiSent = false;
        if (!m_deleteHandler) {
            upload(next);
            return;
        }
        // The token being replaced is forgotten first, the empty first token too; a failure does not stop
        // the new token.
        m_replies.watch(m_deleteHandler(current), [this, next](const Reply& reply) {
            if (!reply)
                qCInfo(lcTokenStore).noquote()
                    << "Processed Token queue failure" << reply.error().logDescription();
            upload(next);
        });
        return;
    }
    finishProcessing();
}

void TokenStore::upload(const QString& next)
{
    m_replies.watch(m_handler(next), [this, next](const Reply& reply) {
        if (reply) {
            m_apiSent = true;
            accept(next);
        } else {
            qCInfo(lcTokenStore).noquote()
                << "Processed Token queue failure" << reply.error().logDescription();
        }
        // Removed after a failure too, or processNext would send the same token over and over.
        m_tokenQueues.removeFirst();
        processNext();
    });
}

void TokenStore::accept(const QString& newToken)
{
    // Memory and defaults are both written before the signal, so a listener finds the new token in
    // either.
    m_token = newToken;
    m_defaults->setString(m_prefKey, newToken);
    Q_EMIT tokenChanged(m_token);
}

void TokenStore::finishProcessing()
{
    // Cleared before the signal, so a listener that queues a token in response starts a new run.
    m_processing = false;
    Q_EMIT processingFinished();
}

QString getDeviceName(const QString& hostName)
{
    return hostName.isEmpty() ? QStringLiteral("unknown") : hostName;
}

// The empty delete handler makes a run upload directly and deleteCachedToken answer without a
// call. `client` is held by reference and must outlive the store.
PushTokenStore::PushTokenStore(KairuNetworkManager& client, std::shared_ptr<UserDefaults> defaults,
                               std::function<QString()> hostName, QObject* parent)
    : TokenStore(
          key, {},
          [&client, hostName = std::move(hostName)](const QString& token) {
              return client.request(KairuEndpoint::registerDeviceToken({token, getDeviceName(hostName())}));
          },
          std::move(defaults), parent)
{
}

// Replacing "A" with "B" makes two calls in order: delete A, then register B.
LiveActivityUpdateTokenStore::LiveActivityUpdateTokenStore(KairuNetworkManager& client,
                                                           std::shared_ptr<UserDefaults> defaults,
                                                           QObject* parent)
    : TokenStore(
          key,
          [&client](const QString& token) {
              return client.request(KairuEndpoint::deleteUpdateLiveActivitiesToken(token));
          },
          [&client](const QString& token) {
              return client.request(KairuEndpoint::registerUpdateLiveActivitiesToken(token));
          },
          std::move(defaults), parent)
{
}

LiveActivityStartTokenStore::LiveActivityStartTokenStore(KairuNetworkManager& client,
                                                         std::shared_ptr<UserDefaults> defaults,
                                                         QObject* parent)
    : TokenStore(
          key,
          [&client](const QString& token) {
              return client.request(KairuEndpoint::deleteStartLiveActivitiesToken(token));
          },
          [&client](const QString& token) {
              return client.request(KairuEndpoint::registerStartLiveActivitiesToken(token));
          },
          std::move(defaults), parent)
{
}

} // namespace kairu
