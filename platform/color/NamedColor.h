#pragma once

#include <QColor>

namespace kairu::ui {

// A colour with a light and a dark appearance, resolved when it is painted.
struct NamedColor
{
    QColor light;
    QColor dark;

    static NamedColor fixed(const QColor& color) { return {color, color}; }
    QColor resolved(bool darkAppearance) const { return darkAppearance ? dark : light; }
    // Both values with their alpha multiplied by `opacity`, as a colour drawn at that opacity.
    NamedColor withOpacity(double opacity) const
    {
        NamedColor faded = *this;
        faded.light.setAlphaF(float(light.alphaF() * opacity));
        faded.dark.setAlphaF(float(dark.alphaF() * opacity));
        return faded;
    }

    friend bool operator==(const NamedColor& a, const NamedColor& b)
    {
        return a.light == b.light && a.dark == b.dark;
    }
};

} // namespace kairu::ui
