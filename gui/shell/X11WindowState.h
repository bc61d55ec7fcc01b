#pragma once

class QWidget;

namespace kairu::x11 {

// Asks the window manager to take the mapped window out of the taskbar, or to put it back; nothing on other
// window systems. (Qt rewrites the state of an unmapped window when it maps it, so only the window manager
// can keep it.)
void setSkipTaskbar(QWidget& window, bool skip);

} // namespace kairu::x11
