#pragma once

#include "app/shell/types/VersionError.h"

#include <QFuture>
#include <tl/expected.hpp>

namespace kairu {

using UpdateCheckResult = tl::expected<void, VersionError>;

// The check for a newer release of the app. Both checks end on the GUI thread; a failure is the caller's to
// log.
class UpdateManagable
{
public:
    virtual ~UpdateManagable() = default;
    // When the app becomes active: at most once in 28 days for the same feed version, raises the update alert
    // when the feed's major or minor number is ahead.
    virtual QFuture<UpdateCheckResult> maybeCheckForMinorMajorVersionUpdate() = 0;
    // For the settings screen: whether the feed names a newer version, into the app state.
    virtual QFuture<UpdateCheckResult> checkForNewUpdate() = 0;
};

// Checks nothing and succeeds.
class NullUpdateManager final : public UpdateManagable
{
public:
    QFuture<UpdateCheckResult> maybeCheckForMinorMajorVersionUpdate() override
    {
        return QtFuture::makeReadyFuture(UpdateCheckResult());
    }
    QFuture<UpdateCheckResult> checkForNewUpdate() override
    {
        return QtFuture::makeReadyFuture(UpdateCheckResult());
    }
};

} // namespace kairu
