#pragma once

#include "platform/desktopapps/DesktopApplications.h"
#include "platform/windowlist/X11Window.h"

#include <functional>

namespace kairu {

// Which installed application a window belongs to, tried in this order: the desktop-file id the toolkit
// names (GTK application id, KDE hint) when it is installed; WM_CLASS against StartupWMClass, then against
// the ids, case ignored; the process's executable against the Exec programs. None when nothing fits.
class WindowApplication
{
public:
    // The executable of a process of this user, or empty.
    using ExecutableOf = std::function<QString(qint64 processId)>;

    static std::optional<DesktopEntry> of(const X11Window& window, const DesktopApplications& applications,
                                          const ExecutableOf& executableOf = processExecutable);
    // /proc/<pid>/exe for a process of this user; empty for another user's, a gone one, or pid 0.
    static QString processExecutable(qint64 processId);
};

} // namespace kairu
