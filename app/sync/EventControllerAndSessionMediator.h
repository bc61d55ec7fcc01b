#pragma once

#include "app/sync/SyncMediator.h"

namespace kairu {

class EventControllerRepository;
class KairuNetworkManager;
class SessionMachineService;
class SettingModelContainer;

// Stands between the event log, the session machine and the server: what to send and how to apply a reply.
// Building requests and applying replies come with the mediator's own issue; until then there is nothing to
// send and a reply changes nothing.
class EventControllerAndSessionMediator final : public PostSyncMediator
{
public:
    EventControllerAndSessionMediator(SessionMachineService& sessionMachine,
                                      EventControllerRepository& eventControllerRepository,
                                      SettingModelContainer& settingModelContainer,
                                      KairuNetworkManager& httpSyncService)
        : m_sessionMachine(sessionMachine), m_eventControllerRepository(eventControllerRepository),
          m_settingModelContainer(settingModelContainer), m_httpSyncService(httpSyncService)
    {
    }

    QFuture<void> handleRemoteDataSuccess(const PostResponse& response) override;
    QFuture<std::optional<PostSyncMetadata>> payloadToSendToServer() override;

private:
    [[maybe_unused]] SessionMachineService& m_sessionMachine;
    [[maybe_unused]] EventControllerRepository& m_eventControllerRepository;
    [[maybe_unused]] SettingModelContainer& m_settingModelContainer;
    [[maybe_unused]] KairuNetworkManager& m_httpSyncService;
};

} // namespace kairu
