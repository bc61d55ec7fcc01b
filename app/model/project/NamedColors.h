#pragma once

#include "platform/color/NamedColor.h"

namespace kairu {

// The neutral grey of breaks; a category with the break id is drawn in it whatever colour it stores. The
// design palette re-exports this one constant.
const ui::NamedColor& DSGray();

} // namespace kairu
