#pragma once

#include "server/ServerSettings.h"

#include <QObject>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {
class Clock;
class Scheduler;
} // namespace kairu

namespace kairu::server {

class AccountStore;
class DeviceTokenStore;
class HttpApi;
class LoginThrottle;
class NewsletterStore;
class Outbox;
class ServerDatabase;
class SlackStore;
class SyncService;
class WebsocketListener;

// The whole stand-in server: the HTTP API and the websocket channel on 127.0.0.1 over one data folder. A
// restart on the same folder comes back on the same ports with the same data.
class KairuServer : public QObject
{
    Q_OBJECT

public:
    KairuServer(ServerSettings settings, const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~KairuServer() override;

    tl::expected<void, QString> start();

    quint16 httpPort() const;
    quint16 websocketPort() const;
    QString outboxPath() const;
    QString databasePath() const;

private:
    tl::expected<quint16, QString> chosenPort(quint16 option, const char* stateKey) const;

    ServerSettings m_settings;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<ServerDatabase> m_database;
    std::unique_ptr<Outbox> m_outbox;
    std::unique_ptr<AccountStore> m_accounts;
    std::unique_ptr<DeviceTokenStore> m_deviceTokens;
    std::unique_ptr<NewsletterStore> m_newsletters;
    std::unique_ptr<SlackStore> m_slack;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<LoginThrottle> m_throttle;
    std::unique_ptr<HttpApi> m_http;
    std::unique_ptr<WebsocketListener> m_websocket;
};

} // namespace kairu::server
