#pragma once

#include <QString>

namespace kairu {

// Whether `bundleIdentifier` names the debug build: the identifier only has to contain the debug one, so
// builds that add a suffix to it count too.
bool isDebugBundleIdentifier(const QString& bundleIdentifier);

// True in the debug build, where timing guards that slow down trying things out are lifted. Read from the
// running bundle's identifier once, on first use.
bool DEBUG_MODE();

} // namespace kairu
