#pragma once

namespace kairu {

// Which way a figure moved against the period before, as the pills show it.
enum class RatioDirection { increased, decreased, level, unknown, void_ };

} // namespace kairu
