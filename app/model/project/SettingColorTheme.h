#pragma once

#include "platform/color/NamedColor.h"

#include <QStringView>
#include <optional>

namespace kairu {

// The UI colour of a named palette colour ("teal500"), the same stored colour that `ColorHash::color`
// gives for its hex text. Nothing for any other name.
std::optional<ui::NamedColor> settingColorTheme(QStringView name);

} // namespace kairu
