#pragma once

#include "platform/widgetkit/DesktopAppChannel.h"

#include <QString>

namespace kairu {

// The app of this build as the extensions reach it: its program (KAIRU_APP_PROGRAM when set, else the
// "kairu" beside the running program, else where the install puts it), its URL scheme and its intents
// interface on the bus.
AppChannelTarget runningAppChannelTarget();
QString appProgramPath();

} // namespace kairu
