#pragma once

#include <functional>

class QObject;

namespace kairu {

class PushTokenStore;
struct ViewBuilders;

// What the preference pages need beyond the views' services.
struct PreferencesViewDeps
{
    // The notification page shows and sends the device's push token.
    PushTokenStore& pushTokenStore;
    // Whether the main window sits in a tray: without one the taskbar entry is the only way back to it.
    std::function<bool()> hasTray;
    // Calls `changed` for as long as `receiver` lives whenever a tray appears or goes away.
    std::function<void(QObject* receiver, std::function<void(bool)> changed)> followTray;
};

// Registers how the category list, the category tag with its shortcut and the preference pages (display,
// support, language, general, menu bar, notification, profiles, window) are built.
void registerPreferencesViews(ViewBuilders& builders, PreferencesViewDeps deps);

} // namespace kairu
