#include "app/design/ColorWeight.h"

#include "app/design/SettingColorMap.h"
#include "app/model/project/SettingColorTheme.h"

namespace kairu {

ui::NamedColor getColorByIndex(qint64 idx, ColorWeight weight)
{
    // The remainder first: the absolute value of the smallest integer does not exist.
    const qint64 position = qAbs(idx % 8);
    const QString name = settingColorFamilies().at(position) + toString(weight);
    return settingColorTheme(name).value_or(ui::NamedColor::fixed(QColor(Qt::gray)));
}

} // namespace kairu
