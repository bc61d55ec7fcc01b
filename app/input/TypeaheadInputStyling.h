#pragma once

#include "app/design/Palette.h"
#include "platform/color/NamedColor.h"

#include <QtGlobal>
#include <limits>

namespace kairu {

// The look of a single-line input of the intention and category family, in points: a maximum width of
// infinity lets it take the whole width it is given. A plain value; the presets build a new one per read.
struct TypeaheadInputStyling
{
    qreal paddingHorizontal = 12;
    qreal paddingVertical = 8;
    ui::NamedColor backgroundColor = DSBackground();
    ui::NamedColor borderColor = DSInput();
    qreal maxWidth = 320;
    qreal cornerRadius = 24;

    // The defaults; the typeahead's and the intention field's look.
    static TypeaheadInputStyling base() { return {}; }
    // On a screen of solid colour: a white field.
    static TypeaheadInputStyling onSolidColor()
    {
        TypeaheadInputStyling styling;
        styling.backgroundColor = DSWhite();
        return styling;
    }
    // Inside forms: no fill, no border, no rounding, the whole width.
    static TypeaheadInputStyling empty()
    {
        const auto clear = ui::NamedColor::fixed(Qt::transparent);
        return {0, 8, clear, clear, std::numeric_limits<qreal>::infinity(), 0};
    }

    friend bool operator==(const TypeaheadInputStyling&, const TypeaheadInputStyling&) = default;
};

} // namespace kairu
