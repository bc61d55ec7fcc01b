#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// The form in which the main window is shown.
enum class SessionWindowState { standard, minimized };
KAIRU_ENUM_TEXT(SessionWindowState, {SessionWindowState::standard, "standard"},
                {SessionWindowState::minimized, "minimized"})

} // namespace kairu
