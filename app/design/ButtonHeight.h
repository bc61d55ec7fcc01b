#pragma once

#include <QtGlobal>

namespace kairu {

// The height of small buttons (the compact toolbar buttons), of list-item rows and of other compact controls.
inline constexpr qreal BUTTON_HEIGHT = 28;

} // namespace kairu
