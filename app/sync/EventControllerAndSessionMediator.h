#pragma once

#include "app/sync/SyncMediator.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

namespace kairu {

class EventControllerRepository;
class KairuSyncServicable;
class LiveActivityStartTokenStore;
class LiveActivityUpdateTokenStore;
class OverflowTimer;
class PushTokenStore;
class SessionMachineObservable;
class SessionMachineServiceable;
class SettingModelContainer;
class UserDefaults;

// Stands between the event log, the session machine and the server: what to send and how to apply a reply.
// Both carriers (the sync channel and the HTTP exchanges) share one instance. GUI thread.
class EventControllerAndSessionMediator final : public PostSyncMediator
{
public:
    // The sources of the request's tokens and figures besides the session machine.
    struct Sources
    {
        OverflowTimer& overflowTimer;
        const PushTokenStore& pushTokenStore;
        const LiveActivityUpdateTokenStore& liveActivityUpdateTokenStore;
        const LiveActivityStartTokenStore& liveActivityStartTokenStore;
        std::shared_ptr<UserDefaults> defaults; // "apiVersion"
    };

    // The session machine comes as the two faces used: commands in, the running countdown read.
    EventControllerAndSessionMediator(SessionMachineServiceable& sessionMachine,
                                      const SessionMachineObservable& sessionState,
                                      EventControllerRepository& eventControllerRepository,
                                      SettingModelContainer& settingModelContainer,
                                      KairuSyncServicable& kairuSyncService, Sources sources);

    // Applies a reply that carries a status: the session machine takes it (unless it is older than a status
    // sent from here or handed before), then the other devices' events are committed and the position moves
    // (no further than this device has sent). A reply without status changes nothing. A sign-out (the event
    // controller's reset) forgets what was sent and handed.
    QFuture<void> handleRemoteDataSuccess(const PostResponse& response) override;
    // None while the store still waits for its move from the old protocol; otherwise the unsent events
    // with the current figures, also when there are no events.
    QFuture<std::optional<PostSyncMetadata>> payloadToSendToServer() override;

    // The upload of the old log's own entries that the current sync waits for; one at a time. On success
    // the device is on the current protocol from the clock's present value on.
    void handleLegacySync();

private:
    // Notes how far a request about to go out reaches, for the reply that may come to it.
    void noteSent(const PostSyncMetadata& request);

    SessionMachineServiceable& m_sessionMachine;
    const SessionMachineObservable& m_sessionState;
    EventControllerRepository& m_eventControllerRepository;
    SettingModelContainer& m_settingModelContainer;
    KairuSyncServicable& m_kairuSyncService;
    Sources m_sources;
    QString m_highestSentId; // the highest id handed to a carrier
    // A request's position is the id of its status event, which goes last even when events sent with it are
    // newer; for each position, the least of the newest ids its requests carried, so a reply to it
    // acknowledges those events too. Not more: the reply does not say which request it answers, and a later
    // request with more may never have reached the server.
    QHash<QString, QString> m_newestSentAt;
    // The newest timer status (by its id) sent from here or handed to the session machine.
    QString m_newestStatusId;
    bool m_legacySyncRunning = false;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

} // namespace kairu
