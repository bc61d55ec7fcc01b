/*
 * Keeps one websocket to the sync server open and exchanges sync data over it. Timers, transport
 * signals and callers feed events into send(), which picks the action from the current status. A
 * connection attempt waits out a backoff delay, opens a transport and must finish its handshake in
 * time; once connected, a sync request goes out and replies pass to the mediator. Failures drop
 * the socket and schedule another attempt. Callbacks compare their transport with m_socketTask, so
 * signals from a replaced socket do nothing. Connection requests have no effect until the ready
 * event has moved the status out of initializing.
 */
#include "app/sync/WebsocketManager.h"

#include "app/sync/SyncLog.h"
#include "app/sync/WebsocketMessages.h"
#include "platform/network/TrustedAddress.h"
#include "platform/network/WebsocketTransport.h"
#include "platform/time/Clock.h"
#include "platform/time/WhenFinished.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// Upper limit of the whole delay, jitter included.
constexpr qint64 longestBackoffMs = 300'000;

} // namespace

// The power is cut to whole seconds before the jitter is added: retry 0 and 1 give 1000 ms, 2
// gives 2000, 5 gives 7000 and 14 gives 291000. From 15 on the 300000 ms limit applies. Clamping
// the exponent keeps a retry count that goes on growing from overflowing the conversion.
qint64 exponentialFallbackInMilliseconds(qint64 retry, int jitter)
{
    const qint64 n = std::clamp<qint64>(retry, 0, 18);
    const auto base = static_cast<qint64>(std::pow(1.5, double(n))) * 1000;
    return std::min(base + jitter, longestBackoffMs);
}

int randomBackoffJitter()
{
    // The bound is exclusive, so the jitter is 0 to 1000 ms.
    return int(QRandomGenerator::system()->bounded(1001));
}

QString WebsocketManager::Event::name() const
{
    switch (kind) {
    case Kind::tryToConnect:
        return QStringLiteral("tryToConnect(force: %1)").arg(force ? "true" : "false");
    case Kind::connectionSuccessful:
        return QStringLiteral("connectionSuccessful");
    case Kind::sync:
        return QStringLiteral("sync");
    case Kind::ping:
        return QStringLiteral("ping");
    case Kind::pingFail:
        return QStringLiteral("pingFail");
    case Kind::genericFail:
        return QStringLiteral("genericFail");
    case Kind::disconnect:
        return QStringLiteral("disconnect");
    case Kind::userNotAuthorized:
        return QStringLiteral("userNotAuthorized");
    case Kind::ready:
        return QStringLiteral("ready");
    }
    return {};
}

WebsocketManager::WebsocketManager(PostSyncMediator& syncMediator, Collaborators collaborators,
                                   QObject* parent)
    : QObject(parent), m_syncMediator(syncMediator), m_collaborators(std::move(collaborators))
{
    // Filled in here so that forceConnectSocket can call it without a check.
    if (!m_collaborators.jitter)
        m_collaborators.jitter = randomBackoffJitter;
    qCDebug(lcSync) << "WEBSOCKET INIT";
}

WebsocketManager::~WebsocketManager()
{
    // Only cancelled, not deleted: the transport is a child of this object and is destroyed with
    // it.
    if (m_socketTask)
        m_socketTask->cancel();
}

void WebsocketManager::initDebouncedSyncPublisher()
{
    // A second call keeps the existing publisher, and with it any sync already waiting.
    if (!m_syncPublisher)
        m_syncPublisher.emplace(m_collaborators.scheduler, syncDebounce,
                                [this](bool) { send(Event::sync()); });
}

void WebsocketManager::sync()
{
    qCDebug(lcSync) << "SYNCCCCCCCCCCCC";
    // Before initDebouncedSyncPublisher has run, the request is dropped.
    if (m_syncPublisher)
        m_syncPublisher->send(true);
}

void WebsocketManager::forceSyncOnConnection()
{
    // Forcing resets the retry count, which gives the shortest backoff; it does not skip the
    // delay. When already connected, it exchanges data at once.
    send(Event::tryToConnect(true, std::nullopt));
}

void WebsocketManager::setStatus(const WebsocketManagerStatus& status)
{
    // Stored before the signal, so a directly connected slot that asks for the status sees the new
    // one.
    m_status = status;
    qCDebug(lcSync).noquote() << "WEBSOCKET STATUS======================================= " +
                                     status.rawValue();
    Q_EMIT statusChanged(status);
}

void WebsocketManager::send(const Event& event)
{
    using K = WebsocketManagerStatus::Kind;
    // The status on entry decides the branch; the handlers below change m_status while they run.
    const K status = m_status.kind();
    qCDebug(lcSync).noquote() << "COOLNESS status" << m_status.rawValue() << "event" << event.name();
    switch (event.kind) {
    case Event::Kind::tryToConnect:
        if (status == K::connected) {
            exchange();
        } else if (status == K::attemptToConnect || status == K::disconnected) {
            countRetry(event.force);
            forceConnectSocket(event.accessToken, m_connectionRetry);
        } else if (status == K::notAuthorized && m_isAuthorized) {
            // The user is signed in again but the status still says otherwise, so it is corrected
            // before connecting.
            setStatus(WebsocketManagerStatus::disconnected());
            countRetry(event.force);
            forceConnectSocket(event.accessToken, m_connectionRetry);
        }
        break;
    case Event::Kind::connectionSuccessful:
        if (status == K::connecting)
            onConnected();
        break;
    // Ignored while connecting, because onConnected asks for a sync itself.
    case Event::Kind::sync:
        if (status == K::attemptToConnect) {
            // A change made during a long backoff should not wait it out: the pending attempt is
            // replaced by one with the shortest delay.
            m_connectionRetry = 0;
            forceConnectSocket(std::nullopt, 0);
        } else if (status == K::connected) {
            exchange();
        } else if (status == K::disconnected) {
            forceConnectSocket(std::nullopt, m_connectionRetry);
        }
        break;
    case Event::Kind::ping:
        // A pong arrived; the status stays as it is.
        break;
    case Event::Kind::pingFail:
    case Event::Kind::genericFail:
        // fail() sets the status to disconnected, so running it in either of these two states
        // would leave them by way of a mere socket error.
        if (status != K::initializing && status != K::notAuthorized)
            fail();
        break;
    case Event::Kind::disconnect:
        // Before the app is ready there is nothing to close, and leaving `initializing` here would let
        // connection requests through before the start-up migration has run.
        if (status == K::initializing)
            break;
        setStatus(WebsocketManagerStatus::disconnected());
        onEventDisconnect();
        break;
    case Event::Kind::userNotAuthorized:
        // Must come before the status below, since it sets disconnected itself.
        onEventDisconnect();
        setStatus(WebsocketManagerStatus::notAuthorized());
        break;
    // Opens the way for connections but starts none; that takes a later tryToConnect or sync.
    case Event::Kind::ready:
        if (status == K::initializing)
            setStatus(WebsocketManagerStatus::disconnected());
        break;
    }
}

void WebsocketManager::countRetry(bool force)
{
    m_connectionRetry = force ? 0 : m_connectionRetry + 1;
}

void WebsocketManager::exchange()
{
    m_connectionRetry = 0;
    if (m_socketTask) {
        sendSyncData();
        return;
    }
    // The status says connected but there is no socket, so the state is cleared and a new
    // connection is scheduled.
    onEventDisconnect();
    forceConnectSocket(std::nullopt, 0);
}

void WebsocketManager::fail()
{
    // Read before onEventDisconnect overwrites the status. A failure while connecting lengthens
    // the backoff, for instance from count 2 to 3, which means 3000 ms plus jitter; a failure in
    // another state starts again at 0.
    m_connectionRetry =
        m_status.rawValue() == WebsocketManagerStatus::connecting().rawValue() ? m_connectionRetry + 1 : 0;
    onEventDisconnect();
    forceConnectSocket(std::nullopt, m_connectionRetry);
}

void WebsocketManager::onConnected()
{
    // Set before the sync below, since the sync event exchanges data only in the connected state.
    setStatus(WebsocketManagerStatus::connected(m_collaborators.clock.now()));
    m_initialConnectionTask.cancel();
    // Left running, the deadline would report a failure and drop the socket that has just
    // connected.
    m_handshakeDeadline.cancel();
    sync();
    qCDebug(lcSync) << "websocket is connected";
}

void WebsocketManager::forceConnectSocket(const std::optional<QString>& token, qint64 retry)
{
    // A running socket is kept, and neither the status nor the pending attempt is touched.
    if (m_socketTask && m_socketTask->isRunning())
        return;
    if (!m_isAuthorized)
        return;
    qCDebug(lcSync).noquote() << "COOLNESS FORCE CONNECT SOCKET " + m_status.rawValue();
    // At most one attempt is pending: a new one replaces the old one.
    m_initialConnectionTask.cancel();
    const qint64 delay = exponentialFallbackInMilliseconds(retry, m_collaborators.jitter());
    // The announced time uses whole seconds while the timer keeps the milliseconds: a delay of
    // 1750 ms is shown as 1 s ahead.
    setStatus(WebsocketManagerStatus::attemptToConnect(m_collaborators.clock.now().addSecs(delay / 1000)));
    m_initialConnectionTask = m_collaborators.scheduler.after(std::chrono::milliseconds(delay),
                                                              [this, token] { setSocketTask(token); });
}

void WebsocketManager::disconnectSocket()
{
    m_initialConnectionTask.cancel();
    m_handshakeDeadline.cancel();
    if (WebsocketTransport* dropped = m_socketTask) {
        // Cleared before cancel(), so whatever that sets off finds that this transport is no
        // longer the current one.
        m_socketTask = nullptr;
        // Its own signal may be running: it goes once that is over.
        dropped->disconnect(this);
        dropped->cancel();
        dropped->deleteLater();
    }
}

void WebsocketManager::cancelPingTimer()
{
    m_pingTimer.cancel();
    // The pong deadline does not check which socket it was set for; left running, it would fail
    // the next connection.
    m_pongDeadline.cancel();
    m_awaitingPong = false;
}

void WebsocketManager::onEventDisconnect()
{
    // Leaves the manager disconnected with no attempt pending; callers that want to reconnect
    // schedule it afterwards.
    setStatus(WebsocketManagerStatus::disconnected());
    cancelPingTimer();
    disconnectSocket();
}

// Builds the address with the access token, or returns none and writes the reason to `refusal`,
// which must not be null. Plain ws is accepted only for a loopback host. The token is appended as
// text after "?token=", so the configured address must not carry a query of its own; a token "a&b"
// goes out as "a%26b".
std::optional<QUrl> WebsocketManager::socketAddress(const QString& token, QString* refusal) const
{
    const QUrl base(m_collaborators.wsUrl, QUrl::StrictMode);
    const QString scheme = base.scheme();
    if (!base.isValid() || base.host().isEmpty() ||
        (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        *refusal = QStringLiteral("the websocket address is not a ws or wss address");
        return std::nullopt;
    }
    if (scheme == QLatin1String("ws") && !isLoopbackHost(base.host())) {
        *refusal =
            QStringLiteral("the websocket address to %1 is not encrypted; the access token is only sent "
                           "over wss")
                .arg(base.host());
        return std::nullopt;
    }
    // Percent-encoded so that a token holding "&" or "+" arrives as it is; the tokens a server issues are
    // unreserved characters and stay the same bytes.
    const QUrl address = QUrl::fromEncoded(
        m_collaborators.wsUrl.toUtf8() + "?token=" + QUrl::toPercentEncoding(token), QUrl::StrictMode);
    if (!address.isValid()) {
        *refusal = QStringLiteral("the websocket address with the token appended is not a valid address");
        return std::nullopt;
    }
    return address;
}

void WebsocketManager::setSocketTask(std::optional<QString> token)
{
    // Set before the address is checked, so that a refused address counts as a failed attempt and
    // the delay grows.
    setStatus(WebsocketManagerStatus::connecting());
    // Without a given token the stored one is read now, not when the attempt was scheduled, so a
    // token renewed during the backoff is used.
    const QString accessToken = token ? *token : m_collaborators.accessTokenRepository->get();
    qCDebug(lcSync) << "TRY TO CONNECT WEBSOCKET";
    disconnectSocket();
    qCDebug(lcSync) << "CONNECTING WEBSOCKET!!!";
    QString refusal;
    const auto address = socketAddress(accessToken, &refusal);
    if (!address) {
        qCWarning(lcSync).noquote() << "Websocket disconnect failure" << refusal;
        send(Event::genericFail());
        return;
    }
    // Ownership passes from the unique pointer to this object as the Qt parent.
    WebsocketTransport* transport = m_collaborators.makeTransport().release();
    transport->setParent(this);
    m_socketTask = transport;
    // Connected before open(), so that no signal of the new transport is missed.
    watch(transport);
    transport->open(*address);
    expectHandshake(transport);
    startPingTimer();
}

void WebsocketManager::expectHandshake(WebsocketTransport* transport)
{
    // The socket reports nothing while its handshake waits for an answer, and a request to connect is
    // ignored while connecting: without a deadline only the ping, 40 s on, would end the wait.
    m_handshakeDeadline = m_collaborators.scheduler.after(handshakeTimeout, [this, transport] {
        // A newer transport may have taken over, and its handshake has a deadline of its own.
        if (transport != m_socketTask)
            return;
        qCInfo(lcSync) << "Websocket disconnect failure"
                       << "no handshake within" << handshakeTimeout.count() << "ms";
        send(Event::genericFail());
    });
}

// Connects the transport's signals to events. Each handler first checks that the transport is
// still the current one; for text, didReceiveText does so.
void WebsocketManager::watch(WebsocketTransport* transport)
{
    connect(transport, &WebsocketTransport::opened, this, [this, transport] {
        if (transport == m_socketTask)
            send(Event::connectionSuccessful());
    });
    connect(transport, &WebsocketTransport::textReceived, this,
            [this, transport](const QString& text) { didReceiveText(transport, text); });
    connect(transport, &WebsocketTransport::binaryReceived, this, [this, transport] {
        if (transport == m_socketTask)
            qCInfo(lcSync) << "WebsocketManager didReceive data";
    });
    connect(transport, &WebsocketTransport::pong, this, [this, transport] {
        if (transport != m_socketTask)
            return;
        // Allows the next ping to be sent; until then expectPong does nothing.
        m_awaitingPong = false;
        m_pongDeadline.cancel();
        send(Event::ping());
    });
    connect(transport, &WebsocketTransport::failed, this, [this, transport](const QString& description) {
        if (transport != m_socketTask)
            return;
        qCInfo(lcSync).noquote() << "Websocket disconnect failure" << description;
        send(Event::genericFail());
    });
    connect(transport, &WebsocketTransport::closed, this, [this, transport](const QString& description) {
        if (transport != m_socketTask)
            return;
        qCInfo(lcSync).noquote() << "Websocket disconnect failure" << description;
        // disconnect only closes the connection; the failure sent after it is what schedules the
        // next attempt.
        send(Event::disconnect());
        send(Event::genericFail());
    });
}

void WebsocketManager::startPingTimer()
{
    // Clears a pong still awaited from the previous socket, which would otherwise hold back pings
    // on this one.
    cancelPingTimer();
    m_pingTimer = m_collaborators.scheduler.every(pingInterval, [this] { expectPong(); });
}

void WebsocketManager::expectPong()
{
    if (!m_socketTask || m_awaitingPong)
        return; // the ping under way answers for this one too
    m_awaitingPong = true;
    // Called by the ping timer and after each sync request, so a dead link is noticed without
    // waiting for the next interval.
    m_socketTask->ping();
    // Qt reports no failed ping: a pong that does not come is the failure.
    m_pongDeadline = m_collaborators.scheduler.after(pongTimeout, [this] {
        qCInfo(lcSync) << "WebsocketManager error on send ping"
                       << "no pong within" << pongTimeout.count() << "ms";
        send(Event::pingFail());
    });
}

void WebsocketManager::sendSyncData()
{
    qCDebug(lcSync) << "BEFORE SEND SYNC METADATA";
    // Only over the socket it was asked for: a newer one may belong to another sign-in.
    whenFinished(m_syncMediator.payloadToSendToServer(), this,
                 [this, socket = QPointer<WebsocketTransport>(m_socketTask)](
                     const QFuture<std::optional<PostSyncMetadata>>& future) {
                     // A cancelled future can finish without a result, and reading one then is not
                     // allowed; an empty result means that there is nothing to send now.
                     if (future.resultCount() == 0 || !future.result())
                         return;
                     const auto bytes = encodeWebsocketRequestSync(*future.result());
                     if (!bytes) {
                         qCWarning(lcSync).noquote()
                             << "WebsocketManager.sendSyncData error" << bytes.error().localizedDescription();
                         return;
                     }
                     // The QPointer turns null when its transport is deleted, so a new transport
                     // at the same memory address is not mistaken for it.
                     if (socket && socket == m_socketTask) {
                         m_socketTask->sendBinary(*bytes);
                         // A request into a dead link would vanish: the pong tells whether it went.
                         expectPong();
                     }
                 });
}

void WebsocketManager::didReceiveText(WebsocketTransport* from, const QString& text)
{
    if (from != m_socketTask)
        return;
    auto message = decodeIncomingWebsocketMessage(text.toUtf8());
    if (!message) {
        qCInfo(lcSync).noquote() << "Websocket Manager generic error"
                                 << message.error().localizedDescription();
        // An unreadable message is only logged; the connection stays open.
        return;
    }
    switch (message->envelope.type) {
    case WebsocketMessageType::V1_CLIENT_SYNC:
        break;
    case WebsocketMessageType::V1_SERVER_SYNC:
        qCDebug(lcSync) << "V1/SERVER_SYNC";
        // A reply that arrives after sign-out must never reach the freshly reset store.
        if (!m_isAuthorized) {
            qCInfo(lcSync) << "V1/SERVER_SYNC dropped: the user is not signed in";
            return;
        }
        // Both levels must be present: the commit field itself and a value in it.
        if (message->commit && *message->commit)
            handleServerSyncSuccess((*message->commit)->payload, from);
        break;
    case WebsocketMessageType::V1_INITIALIZE_SYNC:
        // The server asks for this device's data; the request goes through the same debounce as
        // local changes.
        sync();
        break;
    }
}

QFuture<void> WebsocketManager::handleServerSyncSuccess(const PostResponse& postResponse,
                                                        QPointer<WebsocketTransport> from)
{
    QFuture<void> applied = m_syncMediator.handleRemoteDataSuccess(postResponse);
    // A reply with at least fullReplySize events suggests that more are waiting. The token check
    // stops a loop: if the reply to a catch-up request is full again but carries the same token,
    // no further request follows.
    const bool full = postResponse.newEvents.size() >= m_collaborators.fullReplySize &&
                      postResponse.syncToken != m_catchUpToken;
    // viaSocket is recorded now because `from` may turn null before the reply is applied; a reply
    // from a dropped socket would then look like one received over HTTP.
    whenFinished(
        applied, this, [this, from, viaSocket = !from.isNull(), full, token = postResponse.syncToken] {
            // Only an open socket is "connected": a reply applied after its socket was dropped leaves the
            // status to what happened since.
            const bool overCurrentSocket = viaSocket && from && from == m_socketTask;
            const bool overHttp = !viaSocket && m_status.kind() == WebsocketManagerStatus::Kind::connected;
            if (overCurrentSocket || overHttp)
                setStatus(WebsocketManagerStatus::connected(m_collaborators.clock.now()));
            // The server left events behind: ask for the rest now rather than at the next change.
            if (overCurrentSocket && full && m_isAuthorized) {
                // Remembered before asking, so that the next reply is compared with it.
                m_catchUpToken = token;
                sendSyncData();
            }
        });
    return applied;
}

// Applies a reply fetched over HTTP. Data that does not decode comes back as an error with nothing
// applied. The null transport marks the source, so the status time is renewed only if already
// connected, and no catch-up request follows.
tl::expected<QFuture<void>, CodingError>
WebsocketManager::handleServerSyncSuccessFromAPI(const QByteArray& data)
{
    auto reply = PostResponse::decode(data);
    if (!reply)
        return tl::unexpected(reply.error());
    return handleServerSyncSuccess(*reply, nullptr);
}

} // namespace kairu
