#pragma once

namespace kairu {

// The platform kind; never stored.
enum class OperationSystem { macOS, iOS };

} // namespace kairu
