#pragma once

namespace kairu {

// Which countdown the idle dial is set for.
enum class BaseType { rest, session };

} // namespace kairu
