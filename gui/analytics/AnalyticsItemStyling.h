#pragma once

#include "gui/design/BackgroundShape.h"
#include "platform/color/NamedColor.h"

namespace kairu {

// The colours and background of a selectable item of the analytics header strips. Named colours, so each
// resolves in the appearance it is painted in.
struct AnalyticsItemStyling
{
    ui::NamedColor backgroundColor;
    ui::NamedColor primaryTextColor;
    ui::NamedColor secondaryTextColor;
    BackgroundShapeParams backgroundShapeParams;

    friend bool operator==(const AnalyticsItemStyling&, const AnalyticsItemStyling&) = default;
};

// The card look for the active item, the muted one for the others; both small-cornered with an input-coloured
// outline, and the secondary text muted either way.
AnalyticsItemStyling generateAnalyticsItemStyling(bool isActive);

} // namespace kairu
