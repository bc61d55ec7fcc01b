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

    friend bool operator==(const NamedColor& a, const NamedColor& b)
    {
        return a.light == b.light && a.dark == b.dark;
    }
};

} // namespace kairu::ui
