#pragma once

namespace kairu {

class AppState;
class Clock;
class Instrumentable;
class ProjectServicable;
class SessionMachineObservable;
class SessionTaskManager;
class SessionTimerServicable;

// What both block menus use of the app; all of it outlives the menu.
struct ContextMenuServices
{
    const SessionMachineObservable& store;
    AppState& appState;
    const ProjectServicable& projectService;
    Instrumentable& instr;
    SessionTimerServicable& sessionTimerService;
    SessionTaskManager& sessionTaskManager;
    const Clock& clock;
};

} // namespace kairu
