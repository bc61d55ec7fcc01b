#pragma once

#include "platform/shortcuts/GlobalShortcutBackend.h"

#include <QDBusConnection>
#include <QFuture>
#include <memory>
#include <optional>

namespace kairu {

// The first portal version with the GlobalShortcuts interface as the app uses it.
constexpr uint minimumGlobalShortcutsPortalVersion = 1;

// Which backend serves the system-wide shortcuts: the desktop's portal when it offers a version the app
// speaks, else a key grab when the app runs on X11, else none.
GlobalShortcutBackendKind chooseGlobalShortcutBackend(std::optional<uint> portalVersion, bool onX11);

// The version of the desktop's GlobalShortcuts portal on `bus`; none when there is no portal or it has no
// such interface. Starts the portal when the bus can.
QFuture<std::optional<uint>> globalShortcutsPortalVersion(QDBusConnection bus);

// The backend chosen for this desktop, made once the portal has answered (`appId` names the app to the
// desktop). Call on the GUI thread of a running application.
QFuture<std::shared_ptr<GlobalShortcutBackend>> makeGlobalShortcutBackend(QDBusConnection bus, QString appId);

} // namespace kairu
