#include "server/KairuServer.h"

#include "server/AccountStore.h"
#include "server/DeviceTokenStore.h"
#include "server/HttpApi.h"
#include "server/LoginThrottle.h"
#include "server/NewsletterStore.h"
#include "server/Outbox.h"
#include "server/Secrets.h"
#include "server/ServerDatabase.h"
#include "server/ServerLog.h"
#include "server/SlackStore.h"
#include "server/SyncService.h"
#include "server/WebsocketListener.h"

#include <QDir>

namespace kairu::server {
namespace {

const QString syncKeyState = QStringLiteral("sync_token_key");
constexpr const char* httpPortState = "http_port";
constexpr const char* websocketPortState = "websocket_port";

} // namespace

KairuServer::KairuServer(ServerSettings settings, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_clock(clock), m_scheduler(scheduler)
{
}

KairuServer::~KairuServer()
{
    // The listeners go first: they use everything below them.
    m_websocket.reset();
    m_http.reset();
}

tl::expected<quint16, QString> KairuServer::chosenPort(quint16 option, const char* stateKey) const
{
    if (option != 0)
        return option;
    auto stored = m_database->state(QString::fromLatin1(stateKey));
    if (!stored)
        return tl::unexpected(stored.error().message);
    return quint16(stored->toUShort());
}

tl::expected<void, QString> KairuServer::start()
{
    auto database = ServerDatabase::open(m_settings.dataFolder);
    if (!database)
        return tl::unexpected(database.error());
    m_database = std::move(*database);

    auto key = m_database->state(syncKeyState);
    if (!key)
        return tl::unexpected(key.error().message);
    if (key->isEmpty()) {
        *key = secrets::randomBytes(32);
        if (auto stored = m_database->setState(syncKeyState, *key); !stored)
            return tl::unexpected(stored.error().message);
    }

    m_outbox = std::make_unique<Outbox>(
        QDir(m_settings.dataFolder).absoluteFilePath(QStringLiteral("outbox.jsonl")));
    m_accounts = std::make_unique<AccountStore>(*m_database, m_clock, m_settings, *m_outbox);
    m_deviceTokens = std::make_unique<DeviceTokenStore>(*m_database);
    m_newsletters = std::make_unique<NewsletterStore>(*m_database, m_settings.newsletterVariants);
    m_slack = std::make_unique<SlackStore>(*m_database, m_clock, m_settings);
    m_sync = std::make_unique<SyncService>(*m_database, SyncTokenCodec(*key), m_settings.maxEventsPerReply);
    m_throttle =
        std::make_unique<LoginThrottle>(m_clock, m_settings.maxWrongCodes, m_settings.lockoutDuration);
    m_http = std::make_unique<HttpApi>(
        ApiServices{*m_accounts, *m_deviceTokens, *m_newsletters, *m_slack, *m_sync, *m_throttle},
        m_settings.maxMessageBytes);
    // A child too, so that the open sockets can be found from the server object (tests in this process
    // speak to a client from the server's side); the pointer still ends it first.
    m_websocket = std::make_unique<WebsocketListener>(*m_accounts, *m_sync, m_settings, m_scheduler, this);

    const auto httpPort = chosenPort(m_settings.httpPort, httpPortState);
    const auto websocketPort = chosenPort(m_settings.websocketPort, websocketPortState);
    if (!httpPort || !websocketPort)
        return tl::unexpected(!httpPort ? httpPort.error() : websocketPort.error());
    auto httpBound = m_http->listen(*httpPort);
    if (!httpBound)
        return tl::unexpected(httpBound.error());
    auto websocketBound = m_websocket->listen(*websocketPort);
    if (!websocketBound)
        return tl::unexpected(websocketBound.error());
    for (const auto& [stateKey, port] :
         {std::pair{httpPortState, *httpBound}, std::pair{websocketPortState, *websocketBound}})
        if (auto stored = m_database->setState(QString::fromLatin1(stateKey), QByteArray::number(port));
            !stored)
            return tl::unexpected(stored.error().message);

    connect(m_http.get(), &HttpApi::eventsStored, m_websocket.get(), &WebsocketListener::askToSync);
    connect(m_websocket.get(), &WebsocketListener::eventsStored, m_websocket.get(),
            &WebsocketListener::askToSync);
    connect(m_http.get(), &HttpApi::accountDeleted, m_websocket.get(), &WebsocketListener::closeAccount);
    qCInfo(lcServer).noquote() << "listening on http://127.0.0.1:" + QString::number(*httpBound)
                               << "and ws://127.0.0.1:" + QString::number(*websocketBound);
    return {};
}

quint16 KairuServer::httpPort() const
{
    return m_http ? m_http->port() : 0;
}

quint16 KairuServer::websocketPort() const
{
    return m_websocket ? m_websocket->port() : 0;
}

QString KairuServer::outboxPath() const
{
    return m_outbox ? m_outbox->path() : QString();
}

QString KairuServer::databasePath() const
{
    return m_database ? m_database->path() : QString();
}

} // namespace kairu::server
