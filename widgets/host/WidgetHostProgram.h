#pragma once

class QApplication;

namespace kairu {

// The host's start: the options ("--panel"), the app's shared data, the reload method on the session bus,
// the placements and their windows; returns the exit code once the host has nothing left to show.
int runWidgetHost(QApplication& application);

} // namespace kairu
