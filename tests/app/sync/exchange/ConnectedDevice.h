#pragma once

#include "CommitFixture.h"
#include "MediatorDevice.h"
#include "WebsocketFakes.h"
#include "app/account/AuthManager.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/TokenStore.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/SettingModelContainerOverflowSettings.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/sync/EventControllerAndSessionMediator.h"
#include "app/sync/KairuSync.h"
#include "app/sync/Reachable.h"
#include "app/sync/WebsocketManager.h"
#include "engine/FakeSessionMachine.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QRandomGenerator>

namespace kairu::test {

// What goes wrong while a round runs; all off while the devices catch up.
struct Faults
{
    QRandomGenerator* random = nullptr;
    bool on = false;
    bool chance(int percent) const { return on && int(random->bounded(100)) < percent; }
};

// One device's HTTP sync. The process holds one token store, so each call first puts this device's token
// there. Under faults a reply is lost after the server stored the request, and earlier replies arrive
// again, late and out of order, as repeated and reordered "V1/SERVER_SYNC" frames do.
class DeviceSyncService final : public KairuSyncServicable
{
public:
    DeviceSyncService(KairuSyncServicable& inner, QString accessToken, const Faults& faults);
    QFuture<tl::expected<PostResponse, RequestError>> sync(const PostSyncMetadata& request) override;
    QFuture<tl::expected<QByteArray, RequestError>> legacySync(const QList<EventStoreEntry>& events) override;

    // Every reply the server sent this device, lost ones included.
    QList<PostResponse> delivered;

private:
    KairuSyncServicable& m_inner;
    QString m_accessToken;
    const Faults& m_faults;
    QObject m_context;
};

// Between the channel and the mediator: while `hold` is set, a reply that came waits until `release()`, so a
// test can act between a request going out and its reply being applied.
class ReplyGate final : public PostSyncMediator
{
public:
    explicit ReplyGate(PostSyncMediator& inner) : m_inner(inner) {}
    QFuture<void> handleRemoteDataSuccess(const PostResponse& response) override;
    QFuture<std::optional<PostSyncMetadata>> payloadToSendToServer() override
    {
        return m_inner.payloadToSendToServer();
    }
    qsizetype waiting() const { return m_waiting.size(); }
    // Released replies that have been applied.
    int applied() const { return m_applied; }
    // Applies the replies that wait, in their order; the gate stays as `hold` says.
    void release();

    bool hold = false;

private:
    struct Waiting
    {
        PostResponse response;
        std::shared_ptr<QPromise<void>> applied;
    };
    PostSyncMediator& m_inner;
    QList<Waiting> m_waiting;
    int m_applied = 0;
    QObject m_context;
};

// A complete client as the app wires its sync: its own store, defaults, category file, HTTP client,
// session machine, mediator, sync on demand, sync channel and sync status, all kept in `folder`, so it can
// be started again from its files. Virtual time moves only when the test says.
struct Device
{
    Device(const QString& folder, const QString& actorId, quint16 httpPort, quint16 websocketPort,
           const QString& accessToken, const Faults& faults);

    // Virtual time moves on by `ms` (the debounces, attempts and pings run), and what the sockets brought
    // meanwhile is handled.
    void advance(int ms);
    // The socket dies under the channel without a word, as a half-open connection does: nothing is
    // reported, and what is sent over it vanishes.
    void dropSocket();
    // One exchange (and those that follow a full reply); false when it failed.
    bool syncOnce();
    qint64 unsent();
    // How often the channel was set connected: as a socket opens and after each reply over it.
    int timesConnected() const { return m_timesConnected; }
    // The channel's last statuses, each with the device's time and the real time since it started.
    QString statusTrail() const { return m_statusTrail.join(u"; "); }
    bool connected() const { return channel.status().kind() == WebsocketManagerStatus::Kind::connected; }

    CommitFixture commit;
    ManualScheduler& scheduler = commit.appStateFixture.scheduler;
    FakeSessionMachine machine{commit.appStateFixture.clock, scheduler};
    KairuNetworkManager client;
    KairuSyncService service;
    DeviceSyncService faulty;
    SettingModelContainerOverflowSettings overflowSettings{*commit.settingModelContainer};
    NullAppNotification notification;
    NullSoundPlayer sound;
    OverflowTimer overflowTimer{overflowSettings, notification, sound, scheduler};
    PushTokenStore pushTokens{client, commit.defaults};
    LiveActivityUpdateTokenStore updateTokens{client, commit.defaults};
    LiveActivityStartTokenStore startTokens{client, commit.defaults};
    EventControllerAndSessionMediator mediator;
    ReplyGate gate{mediator};
    SessionRunningStateManager running;
    SignedIn auth;
    KairuSync sync;
    std::shared_ptr<InMemoryRepository<QString>> channelToken;
    WebsocketManager channel;
    std::shared_ptr<FakeNetworkMonitor> network = std::make_shared<FakeNetworkMonitor>();
    Reachable reachable;

private:
    QElapsedTimer m_started;
    QStringList m_statusTrail;
    int m_timesConnected = 0;
};

// Moves the devices' virtual time on in steps of `stepMs`, letting real sockets and the store's worker work
// in between, until `done` holds; false when it still did not after `limitMs` of real time.
bool settle(const std::function<bool()>& done, std::initializer_list<Device*> devices, int limitMs = 60'000,
            int stepMs = 100);

} // namespace kairu::test
