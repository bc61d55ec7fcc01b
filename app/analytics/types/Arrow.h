#pragma once

#include "platform/codable/EnumText.h"

#include <QString>

namespace kairu {

// The trend arrows of the mood line.
enum class Arrow { up, down, right };

KAIRU_ENUM_TEXT(Arrow, {Arrow::up, "up"}, {Arrow::down, "down"}, {Arrow::right, "right"})

// The arrow character.
QString str(Arrow arrow);

} // namespace kairu
