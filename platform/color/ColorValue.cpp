#include "platform/color/ColorValue.h"

#include <algorithm>

namespace kairu {

ColorValue values(const QColor& color)
{
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return {};
    const QColor hsv = rgb.toHsv();
    // Qt gives an achromatic colour hue −1; the desktop's reading of it is 0.
    return {double(hsv.valueF()), std::max(0.0, double(hsv.hsvHueF())), double(hsv.hsvSaturationF())};
}

} // namespace kairu
