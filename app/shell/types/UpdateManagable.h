#pragma once

#include <QFuture>

namespace kairu {

// The check for a newer version of the app. The update issue gives the real one.
class UpdateManagable
{
public:
    virtual ~UpdateManagable() = default;
    // Run each time the app becomes active; the caller drops what becomes of it.
    virtual QFuture<void> maybeCheckForMinorMajorVersionUpdate() = 0;
};

class NullUpdateManager final : public UpdateManagable
{
public:
    QFuture<void> maybeCheckForMinorMajorVersionUpdate() override { return QtFuture::makeReadyFuture(); }
};

} // namespace kairu
