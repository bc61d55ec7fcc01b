#pragma once

#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <functional>

namespace kairu {

// The first-run values of the standard domain and the rule that writes them once.
class DefaultPreferences
{
public:
    // Writes the first-run values in their fixed order; also run when the user resets the app's data.
    static void resetUserPreferences(UserDefaults& defaults, const Clock& clock,
                                     const QString& currentVersion);

    // At start-up: when "initialized" is not true, tells `firstLaunch` and writes the first-run values; then
    // stores true under "initialized".
    static void maybeInitializeDefaultPreferences(UserDefaults& defaults, const Clock& clock,
                                                  const QString& currentVersion,
                                                  const std::function<void()>& firstLaunch = {});
};

} // namespace kairu
