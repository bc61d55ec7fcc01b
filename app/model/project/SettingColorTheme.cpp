/*
 * Resolves a palette name in two steps, name to hex text and then hex text to colour, stopping
 * with nothing when the name is unknown.
 */
#include "app/model/project/SettingColorTheme.h"

#include "app/model/project/ColorHash.h"
#include "app/model/project/SettingColorHex.h"

namespace kairu {

std::optional<ui::NamedColor> settingColorTheme(QStringView name)
{
    const std::optional<QString> hex = settingColorHex(name);
    if (!hex)
        return std::nullopt;
    return cachedColorByHex(*hex);
}

} // namespace kairu
