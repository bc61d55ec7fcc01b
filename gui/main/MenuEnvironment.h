#pragma once

namespace kairu {

class AppState;
class AppTheme;
class MainWindowObserver;
class SessionMachineObservable;

namespace ui {
class Animator;
}

// What the main window's menus read and write. Every member outlives the menus built over it.
struct MenuEnvironment
{
    ui::Animator& animator;
    AppState& appState;
    // The timer state: whether a session or break runs, and whether the menus may switch pages.
    SessionMachineObservable& store;
    AppTheme& appTheme; // the accent colour of the active-entry dot
    MainWindowObserver& mainWindowObserver;
};

} // namespace kairu
