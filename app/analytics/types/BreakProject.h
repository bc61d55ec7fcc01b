#pragma once

namespace kairu {

struct Project;

// The pseudo-category breaks are counted and listed under: id "REST_KEY_SESSION", titled with "$break" as
// translated when first asked for, active, with the unknown colour (screens paint breaks grey themselves).
// Made once, safely from any thread, and never changed.
const Project& BREAK_PROJECT();

} // namespace kairu
