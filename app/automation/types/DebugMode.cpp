/*
 * Tells whether the running bundle is the debug build, by a substring test on its identifier that
 * runs once.
 */
#include "app/automation/types/DebugMode.h"

#include "Environment/AppConstant.h"

namespace kairu {

bool isDebugBundleIdentifier(const QString& bundleIdentifier)
{
    return bundleIdentifier.contains(AppConstant::KAIRU_DEBUG_BUNDLE_ID);
}

bool DEBUG_MODE()
{
    static const bool debugMode = isDebugBundleIdentifier(AppConstant::bundleIdentifier());
    return debugMode;
}

} // namespace kairu
