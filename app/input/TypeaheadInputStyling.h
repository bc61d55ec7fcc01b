#pragma once

#include "platform/color/NamedColor.h"

#include <QtGlobal>

namespace kairu {

// The look of a typeahead input, in points; a maximum width of infinity lets it take the space it is given.
struct TypeaheadInputStyling
{
    qreal paddingHorizontal = 0;
    qreal paddingVertical = 0;
    ui::NamedColor backgroundColor;
    ui::NamedColor borderColor;
    qreal maxWidth = 0;
    qreal cornerRadius = 0;

    friend bool operator==(const TypeaheadInputStyling&, const TypeaheadInputStyling&) = default;
};

} // namespace kairu
