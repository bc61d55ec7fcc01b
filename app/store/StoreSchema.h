#pragma once

#include "platform/objectstore/Schema.h"

namespace kairu {

// The tables of "Kairu.sqlite": "SessionTask", "EventSourceDB", "EventSourceDBPending", "EventFieldVersion"
// and "EventStore", with the indexes the session and event log queries need. Columns carry the attribute
// names; dates are integer milliseconds. "pauseSecond" keeps the seconds of a session's pauses that lie
// within it.
Schema kairuStoreSchema();

} // namespace kairu
