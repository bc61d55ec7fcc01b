#pragma once

#include <functional>

class QApplication;

namespace kairu {

class AppDelegate;

// Sets the application up as the app expects: its names (which name its folders), the bundled fonts, the
// translations and the kit's resources; closing the last window does not quit. Before anything is built.
// Preparing it again does nothing.
void prepareApplication(QApplication& application);

// Runs Kairu in the application: hands the arguments to the instance that runs and returns, or prepares the
// application (unless the caller did), builds the app, launches it and runs the event loop until the quit.
// Every way to quit (the menu, Ctrl+Q, SIGTERM, SIGINT, the end of the desktop session) goes through the
// delegate's one quit. The store is closed last, while the application still exists. Returns the process's
// exit code. `launched` runs once the app is launched (a test drives it from there; the program needs none).
int runKairu(QApplication& application, const std::function<void(AppDelegate&)>& launched = {});

} // namespace kairu
