#pragma once

#include "app/sync/PostResponse.h"
#include "app/sync/SyncMediator.h"
#include "app/sync/WebsocketManagerStatus.h"
#include "platform/defaults/Repository.h"
#include "platform/network/WebsocketTransport.h"
#include "platform/time/Debouncer.h"
#include "platform/time/Scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
struct CodingError;

// The delay before connection attempt `retry` (0 after a success): 1.5^retry whole seconds (the exponent
// capped at 18) plus `jitter` (0 to 1000) milliseconds, never more than 300,000.
qint64 exponentialFallbackInMilliseconds(qint64 retry, int jitter);
// A jitter from the system's random source, 0 to 1000 inclusive.
int randomBackoffJitter();

// The live sync link to the server while the user is signed in: one websocket that carries this device's
// unsent events out as "V1/CLIENT_SYNC" and brings "V1/SERVER_SYNC" replies and "V1/INITIALIZE_SYNC" asks
// in. Everything goes through `send(event)`, one table over (status, event); failures reconnect with an
// exponential back-off. GUI thread only.
//
// Signals of a socket the channel has dropped are ignored, so a late report of an old connection never
// acts on the current one. A socket that opened and then closed counts as a disconnect followed by a
// failure (it reconnects after 1-2 s); one that never opened as a failure while connecting (the back-off
// climbs).
//
// A link can also die without a word (a half-open connection): the server's asks to sync no longer reach
// the device and its requests vanish, while the status still says connected. So a ping follows every
// request as well as every 30-second tick, and a pong still missing 10 s later is a lost connection: the
// channel reconnects, and the new socket syncs.
//
// A handshake can stall the same way (the server went away after taking the connection, or answers half the
// upgrade): a socket not open 10 s after it was started counts as a failed attempt, so it is dropped and the
// back-off climbs as for a refused one. A request to connect meanwhile is still ignored, so none restarts a
// slow handshake.
class WebsocketManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(kairu::WebsocketManagerStatus status READ status NOTIFY statusChanged)

public:
    // What the channel is told, by the app and by its own socket.
    class Event
    {
    public:
        enum class Kind {
            tryToConnect,
            connectionSuccessful,
            sync,
            ping,
            pingFail,
            genericFail,
            disconnect,
            userNotAuthorized,
            ready
        };

        static Event tryToConnect(bool force, std::optional<QString> accessToken)
        {
            return {Kind::tryToConnect, force, std::move(accessToken)};
        }
        static Event connectionSuccessful() { return {Kind::connectionSuccessful, false, std::nullopt}; }
        static Event sync() { return {Kind::sync, false, std::nullopt}; }
        static Event ping() { return {Kind::ping, false, std::nullopt}; }
        static Event pingFail() { return {Kind::pingFail, false, std::nullopt}; }
        static Event genericFail() { return {Kind::genericFail, false, std::nullopt}; }
        static Event disconnect() { return {Kind::disconnect, false, std::nullopt}; }
        static Event userNotAuthorized() { return {Kind::userNotAuthorized, false, std::nullopt}; }
        static Event ready() { return {Kind::ready, false, std::nullopt}; }

        Kind kind = Kind::ready;
        bool force = false;
        std::optional<QString> accessToken;

        // The case's name, for the diagnostic lines (never the token).
        QString name() const;
    };

    using TransportFactory = std::function<std::unique_ptr<WebsocketTransport>()>;

    struct Collaborators
    {
        // The stored access token; the empty text when none is stored.
        std::shared_ptr<Repository<QString>> accessTokenRepository;
        // A new socket for each attempt.
        TransportFactory makeTransport;
        // The server's websocket address ("WS_URL"); the token is appended as "?token=".
        QString wsUrl;
        const Clock& clock;
        Scheduler& scheduler;
        // The back-off's random part, 0 to 1000 ms; the system's random source when none is given.
        std::function<int()> jitter = {};
        // A reply with this many events is followed at once by the next request.
        int fullReplySize = fullSyncReplySize;
    };

    static constexpr std::chrono::milliseconds pingInterval{30'000};
    // How long a pong may take before the link counts as lost.
    static constexpr std::chrono::milliseconds pongTimeout{10'000};
    // How long an attempt may take to open its socket before it counts as failed.
    static constexpr std::chrono::milliseconds handshakeTimeout{10'000};
    static constexpr std::chrono::milliseconds syncDebounce{200};

    WebsocketManager(PostSyncMediator& syncMediator, Collaborators collaborators, QObject* parent = nullptr);
    ~WebsocketManager() override;

    WebsocketManagerStatus status() const { return m_status; }
    // Whether the user may be connected; written by the app's account-state feed.
    bool isAuthorized() const { return m_isAuthorized; }
    void setIsAuthorized(bool authorized) { m_isAuthorized = authorized; }
    // Consecutive failed attempts.
    qint64 connectionRetry() const { return m_connectionRetry; }
    // The current socket, if any.
    WebsocketTransport* socketTask() const { return m_socketTask; }
    bool hasPingTimer() const { return m_pingTimer.isActive(); }
    bool hasPendingConnection() const { return m_initialConnectionTask.isActive(); }

    // Sets up the debounced sync requests (200 ms); requests made before are lost.
    void initDebouncedSyncPublisher();
    // Posts an event.
    void send(const Event& event);
    // Asks for a sync exchange, debounced.
    void sync();
    // A forced attempt with the stored token, which syncs once connected.
    void forceSyncOnConnection();
    // Applies a sync reply that came as an HTTP body, as one from the socket is applied; fails when the body
    // is not a reply. The future ends when the reply has been applied.
    tl::expected<QFuture<void>, CodingError> handleServerSyncSuccessFromAPI(const QByteArray& data);

Q_SIGNALS:
    // Every assignment, repeats included.
    void statusChanged(const kairu::WebsocketManagerStatus& status);

private:
    void setStatus(const WebsocketManagerStatus& status);
    void onConnected();
    void forceConnectSocket(const std::optional<QString>& token, qint64 retry);
    void disconnectSocket();
    void cancelPingTimer();
    void onEventDisconnect();
    void setSocketTask(std::optional<QString> token);
    void startPingTimer();
    void expectHandshake(WebsocketTransport* transport);
    void expectPong();
    void sendSyncData();
    QFuture<void> handleServerSyncSuccess(const PostResponse& postResponse,
                                          QPointer<WebsocketTransport> from);
    void didReceiveText(WebsocketTransport* from, const QString& text);
    void watch(WebsocketTransport* transport);
    void countRetry(bool force);
    void exchange();
    void fail();
    std::optional<QUrl> socketAddress(const QString& token, QString* refusal) const;

    PostSyncMediator& m_syncMediator;
    Collaborators m_collaborators;
    std::optional<Debouncer<bool>> m_syncPublisher;
    QPointer<WebsocketTransport> m_socketTask;
    WebsocketManagerStatus m_status = WebsocketManagerStatus::initializing();
    bool m_isAuthorized = false;
    QString m_catchUpToken; // the token of the last full reply followed up, so one token is followed once
    Cancellable m_initialConnectionTask;
    qint64 m_connectionRetry = 0;
    Cancellable m_pingTimer;
    Cancellable m_pongDeadline;
    Cancellable m_handshakeDeadline;
    bool m_awaitingPong = false;
};

} // namespace kairu
