#pragma once

#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// How an app-wide maintenance operation (a rebuild from the event log, the erase of all data) ended: nothing
// on success, else why not in the user's words.
using MaintenanceOutcome = tl::expected<void, QString>;

} // namespace kairu
