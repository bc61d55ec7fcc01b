#pragma once

#include "server/AccountStore.h"
#include "server/ApiError.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <span>
#include <tl/expected.hpp>

namespace kairu::server {

class DeviceTokenStore;
class GuardedTcpServer;
class LoginThrottle;
class NewsletterStore;
class SlackStore;
class SyncService;

struct ApiServices
{
    AccountStore& accounts;
    DeviceTokenStore& deviceTokens;
    NewsletterStore& newsletters;
    SlackStore& slack;
    SyncService& sync;
    LoginThrottle& throttle;
};

// The HTTP API the app calls, on 127.0.0.1. Every answer is JSON; a refusal carries {"message", "detail"}.
class HttpApi : public QAbstractHttpServer
{
    Q_OBJECT

public:
    HttpApi(ApiServices services, qint64 maxBodyBytes, QObject* parent = nullptr);

    tl::expected<quint16, QString> listen(quint16 port);
    quint16 port() const;

Q_SIGNALS:
    void eventsStored(const QString& accountId, qint64 deviceId);
    void accountDeleted(const QString& accountId);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Call
    {
        const QHttpServerRequest& request;
        QString tail; // the path after a route's prefix, for routes that end in a value
        Caller caller;
    };
    using Result = tl::expected<QByteArray, ApiError>;
    using Handler = Result (HttpApi::*)(const Call&);
    struct Route
    {
        QHttpServerRequest::Method method;
        const char* path;
        bool takesTail;
        bool signedIn;
        Handler handler;
        // The handler's bytes are the address of a 302 answer, for pages a browser opens.
        bool redirects;
    };
    static std::span<const Route> routes();

    Result requestPassword(const Call& call);
    Result login(const Call& call);
    Result refreshToken(const Call& call);
    Result userDetail(const Call& call);
    Result deleteAccount(const Call& call);
    Result registerPushToken(const Call& call);
    Result listPushTokens(const Call& call);
    Result updatePushToken(const Call& call);
    Result registerUpdateActivityToken(const Call& call);
    Result deleteUpdateActivityToken(const Call& call);
    Result registerStartActivityToken(const Call& call);
    Result deleteStartActivityToken(const Call& call);
    Result sync(const Call& call);
    Result legacySync(const Call& call);
    Result newsletters(const Call& call);
    Result subscribe(const Call& call);
    Result unsubscribe(const Call& call);
    Result switchNewsletter(const Call& call, bool subscribed);
    Result slackTeams(const Call& call);
    Result slackRegistrationPage(const Call& call);
    Result registerSlackToken(const Call& call);
    Result updateSlackTeam(const Call& call);
    Result deleteSlackTeam(const Call& call);

    void respond(const QHttpServerRequest& request, QTcpSocket* socket, int status, const QByteArray& body);
    void redirect(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& location);

    ApiServices m_services;
    qint64 m_maxBodyBytes;
    GuardedTcpServer* m_tcpServer = nullptr;
};

} // namespace kairu::server
