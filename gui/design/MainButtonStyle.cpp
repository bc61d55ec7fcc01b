#include "gui/design/MainButtonStyle.h"

#include "app/design/Constant.h"

namespace kairu {

MainButtonStyle mainButtonStyle(bool isPrimary, bool isDark)
{
    MainButtonStyle style;
    style.text.size = CONSTANT::FONT_SIZE::SM;
    style.text.weight = ui::FontWeight::bold;
    style.text.tracking = 0.2;
    style.text.upperCase = true;
    style.text.lineLimit = 1;
    if (isPrimary)
        style.shadow = ui::Shadow{QColor(0, 0, 0, 128), isDark ? 5.0 : 3.0, QPointF()};
    return style;
}

} // namespace kairu
