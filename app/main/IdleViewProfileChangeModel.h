#pragma once

#include <QObject>

namespace kairu {

class IdleViewModel;
class ProjectService;
class SessionMachineObservable;
class UpdateSettingModelHandler;
struct Project;

// Switches the settings profile while the user types an intention or picks a category on the idle screen,
// and then sets the idle dial to the new profile's focus length. Nothing switches while a timer runs.
// It lives with the idle screen's model it writes: the engine and the settings sit below the screens.
class IdleViewProfileChangeModel : public QObject
{
    Q_OBJECT

public:
    // Subscribes at once; the current intention and category are handled before the constructor returns.
    IdleViewProfileChangeModel(SessionMachineObservable& sessionMachine, IdleViewModel& idleViewModel,
                               ProjectService& projectService,
                               UpdateSettingModelHandler& settingModelCommandHandler,
                               QObject* parent = nullptr);

    void subscribeToProfileChange();

private:
    void handle(const QString& intention, const Project& project);
    void handleLatest();

    SessionMachineObservable& m_sessionMachine;
    IdleViewModel& m_idleViewModel;
    ProjectService& m_projectService;
    UpdateSettingModelHandler& m_settingModelCommandHandler;
};

} // namespace kairu
