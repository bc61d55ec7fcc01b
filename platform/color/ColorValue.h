#pragma once

#include <QColor>

namespace kairu {

// A colour read as hue, saturation and brightness, each 0 … 1.
struct ColorValue
{
    double brightness = 0;
    double hue = 0;
    double saturation = 0;

    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

// `color` in device RGB read as hue, saturation and brightness (alpha is not read). A colour that cannot be
// converted (an invalid one) reads 0, 0, 0; a grey, which has no hue, reads hue 0.
ColorValue values(const QColor& color);

} // namespace kairu
