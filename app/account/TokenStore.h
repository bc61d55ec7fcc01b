#pragma once

#include "app/account/types/RequestError.h"
#include "platform/time/ReplyWatchers.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QSysInfo>
#include <functional>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {

class KairuNetworkManager;
class UserDefaults;

// One of the tokens through which the server reaches this user's devices. It remembers the token the server
// last accepted (kept under its key in the standard domain), queues new ones and sends them up one at a time,
// first asking the server to forget the token being replaced when it has a way to. GUI thread only.
//
// There is no retry: a token whose upload fails leaves the queue and goes up again only when it is queued
// again. A token queued while nobody is signed in waits for the next call that finds someone signed in.
class TokenStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString token READ token NOTIFY tokenChanged)

public:
    using Reply = tl::expected<QByteArray, RequestError>;
    using Handler = std::function<QFuture<Reply>(const QString& token)>;

    // `token` starts as what `defaults` holds under `prefKey`, else empty.
    TokenStore(QString prefKey, Handler deleteHandler, Handler handler,
               std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    const QString& token() const { return m_token; }
    const QString& prefKey() const { return m_prefKey; }
    // Tokens waiting to be sent, oldest first.
    const QStringList& tokenQueues() const { return m_tokenQueues; }
    // Whether the queue is being worked through now.
    bool isProcessing() const { return m_processing; }

    // Records a token that went up by another road.
    void onTokenUploadSuccess(const QString& newToken);
    // Queues `newToken` and returns; the queue is worked through later, and only when `isLoggedIn`.
    void uploadPushToken(const QString& newToken, bool isLoggedIn);
    // Asks the server to forget the current token; nothing here changes.
    QFuture<Reply> deleteCachedToken();

Q_SIGNALS:
    void tokenChanged(const QString& token);
    // The queue's run ended (emptied, or nobody was signed in).
    void processingFinished();

private:
    void processQueue(bool isLoggedIn);
    void processNext();
    void upload(const QString& next);
    void accept(const QString& newToken);
    void finishProcessing();

    QString m_token;
    QStringList m_tokenQueues;
    // Whether `m_token` went up in this run of the app; never stored.
    bool m_apiSent = false;
    Handler m_handler;
    Handler m_deleteHandler;
    bool m_processing = false;
    QString m_prefKey;
    std::shared_ptr<UserDefaults> m_defaults;
    // A reply that comes as the store goes reaches nothing.
    ReplyWatchers m_replies{*this};
};

// This computer's name as the server lists its devices: the host name, "unknown" when there is none.
QString getDeviceName(const QString& hostName = QSysInfo::machineHostName());

// The push token of this computer, registered with its name. Nothing on this desktop offers it one yet; the
// sync request reads it.
class PushTokenStore final : public TokenStore
{
    Q_OBJECT

public:
    inline static const QString key = QStringLiteral("deviceToken");
    // The host name is asked at each upload.
    PushTokenStore(KairuNetworkManager& client, std::shared_ptr<UserDefaults> defaults,
                   std::function<QString()> hostName = &QSysInfo::machineHostName, QObject* parent = nullptr);
};

// The token through which the server updates a running session's live activity on the user's phone.
class LiveActivityUpdateTokenStore final : public TokenStore
{
    Q_OBJECT

public:
    inline static const QString key = QStringLiteral("liveActivityUpdateToken");
    LiveActivityUpdateTokenStore(KairuNetworkManager& client, std::shared_ptr<UserDefaults> defaults,
                                 QObject* parent = nullptr);
};

// The token through which the server starts a live activity on the user's phone.
class LiveActivityStartTokenStore final : public TokenStore
{
    Q_OBJECT

public:
    inline static const QString key = QStringLiteral("liveActivityStartToken");
    LiveActivityStartTokenStore(KairuNetworkManager& client, std::shared_ptr<UserDefaults> defaults,
                                QObject* parent = nullptr);
};

} // namespace kairu
