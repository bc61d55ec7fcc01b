#pragma once

namespace kairu {

class EventControllerRepository;
class KairuNetworkManager;
class SessionMachineService;
class SettingModelContainer;

// Stands between the event log, the session machine and the server: what to send and how to apply a reply.
// The sync issue gives it its work; until then it only knows its partners.
class EventControllerAndSessionMediator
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

private:
    [[maybe_unused]] SessionMachineService& m_sessionMachine;
    [[maybe_unused]] EventControllerRepository& m_eventControllerRepository;
    [[maybe_unused]] SettingModelContainer& m_settingModelContainer;
    [[maybe_unused]] KairuNetworkManager& m_httpSyncService;
};

} // namespace kairu
