#pragma once

#include "platform/color/NamedColor.h"

namespace kairu {

// The neutral grey of breaks; a category with the break id is drawn in it whatever colour it stores.
inline ui::NamedColor DSGray()
{
    return {QColor(0x84, 0x84, 0x84), QColor(0x9B, 0x9B, 0x9B)};
}

} // namespace kairu
