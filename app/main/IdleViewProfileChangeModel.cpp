#include "app/main/IdleViewProfileChangeModel.h"

#include "app/engine/SessionMachineObservable.h"
#include "app/main/IdleViewModel.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/ProjectService.h"

namespace kairu {

IdleViewProfileChangeModel::IdleViewProfileChangeModel(SessionMachineObservable& sessionMachine,
                                                       IdleViewModel& idleViewModel,
                                                       ProjectService& projectService,
                                                       UpdateSettingModelHandler& settingModelCommandHandler,
                                                       QObject* parent)
    : QObject(parent), m_sessionMachine(sessionMachine), m_idleViewModel(idleViewModel),
      m_projectService(projectService), m_settingModelCommandHandler(settingModelCommandHandler)
{
    subscribeToProfileChange();
}

void IdleViewProfileChangeModel::subscribeToProfileChange()
{
    // The latest pair on every change of either input; both inputs have a value from the start.
    connect(&m_idleViewModel, &IdleViewModel::taskNameChanged, this,
            &IdleViewProfileChangeModel::handleLatest);
    connect(&m_projectService, &ProjectService::activeProjectChanged, this,
            &IdleViewProfileChangeModel::handleLatest);
    handleLatest();
}

void IdleViewProfileChangeModel::handleLatest()
{
    handle(m_idleViewModel.taskName(), m_projectService.activeProject());
}

void IdleViewProfileChangeModel::handle(const QString& intention, const Project& project)
{
    // Profiles switch only on the idle screen; a running session keeps the profile it started with.
    if (m_sessionMachine.state() != SessionState::idle)
        return;
    if (!m_settingModelCommandHandler.updateAndReturnNextProfileIfChanged(intention, project))
        return;
    m_idleViewModel.updateTotalSecond(m_sessionMachine.sessionDuration() * 60, BaseType::session);
}

} // namespace kairu
