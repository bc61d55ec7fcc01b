#pragma once

#include <QString>

namespace kairu {

// The title of the main window in its standard form (the older desktops' branch: an empty title would show
// only the app's name there).
inline QString standardMainWindowTitle()
{
    return QStringLiteral("Kairu Pomodoro Focus Timer");
}

} // namespace kairu
