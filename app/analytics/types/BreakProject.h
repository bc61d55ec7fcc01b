#pragma once

namespace kairu {

struct Project;

// The pseudo-category breaks are counted and listed under: id "REST_KEY_SESSION", titled with "$break" as
// translated when asked for, active, with the unknown colour (screens paint breaks grey themselves). Safe
// from any thread.
Project BREAK_PROJECT();

} // namespace kairu
