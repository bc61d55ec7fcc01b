#pragma once

#include "app/shell/types/VersionError.h"

#include <QFuture>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

using VersionResult = tl::expected<QString, VersionError>;

// Where the newest release's version comes from.
class VersionProvidable
{
public:
    virtual ~VersionProvidable() = default;
    // The newest release's short version, as written there; answers on the GUI thread.
    virtual QFuture<VersionResult> getVersion() = 0;
};

} // namespace kairu
