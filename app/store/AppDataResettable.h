#pragma once

#include "app/store/MaintenanceOutcome.h"

#include <QFuture>

namespace kairu {

// Erasing every local record and setting, which the app shell does; finishes when all of it has run, with a
// failure when the records could not be erased (the rest of the reset runs all the same).
class AppDataResettable
{
public:
    virtual ~AppDataResettable() = default;
    virtual QFuture<MaintenanceOutcome> resetAppData() = 0;
};

} // namespace kairu
