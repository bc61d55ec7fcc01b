#pragma once

#include <QtGlobal>

namespace kairu {

// The length factor of the whole interface; lengths that scale with it are multiplied by it.
inline constexpr qreal SCALE_FACTOR = 1.0;

} // namespace kairu
