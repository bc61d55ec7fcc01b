#pragma once

#include <QString>

namespace kairu {

// What a top-level window tells about itself through its properties.
struct X11Window
{
    quint32 id = 0;
    // _NET_WM_PID; 0 when absent.
    qint64 processId = 0;
    // WM_CLASS: instance and class.
    QString instanceName;
    QString className;
    // _GTK_APPLICATION_ID and _KDE_NET_WM_DESKTOP_FILE: the desktop-file id the toolkit names.
    QString gtkApplicationId;
    QString kdeDesktopFile;
    // _NET_WM_NAME, else WM_NAME.
    QString title;
    friend bool operator==(const X11Window&, const X11Window&) = default;
};

} // namespace kairu
