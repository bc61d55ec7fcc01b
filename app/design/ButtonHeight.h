#pragma once

#include <QtGlobal>

namespace kairu {

// The height of small buttons and of list-item rows.
inline constexpr qreal BUTTON_HEIGHT = 28;

} // namespace kairu
