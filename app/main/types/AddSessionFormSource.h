#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// Where an add-session form was opened from: a drag on the calendar or the floating add menu.
enum class AddSessionFormSource { calendar, button };
KAIRU_ENUM_TEXT(AddSessionFormSource, {AddSessionFormSource::calendar, "calendar"},
                {AddSessionFormSource::button, "button"})

} // namespace kairu
