#pragma once

class QWidget;

namespace kairu {

// What the desktop lets the host's windows do. On X11 a window places itself, stays below the others and is
// marked for every workspace and out of the taskbar and pager; a Wayland session allows none of that.
namespace desktop {

// Whether windows can place themselves and stay below others (false in a Wayland session).
bool canPlaceWindows();
// Whether a compositing manager runs, so rounded corners show as such.
bool isComposited();
// Marks `window` (made, not yet shown) below others, on every workspace, out of the taskbar and pager; asked
// again of the window manager once it shows. Nothing outside X11.
void markAsDesktopWidget(QWidget& window);
void remindWindowManager(QWidget& window);

} // namespace desktop
} // namespace kairu
