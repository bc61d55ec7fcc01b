/*
 * Chooses an item's named colours and its outlined shape from the active flag.
 */
#include "gui/analytics/AnalyticsItemStyling.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"

namespace kairu {

AnalyticsItemStyling generateAnalyticsItemStyling(bool isActive)
{
    // Held once so the plain background and the shape's fill are the same colour.
    const ui::NamedColor& background = isActive ? DSCard() : DSMuted();
    return AnalyticsItemStyling{
        background,
        isActive ? DSCardForeground() : DSMutedForeground(),
        DSMutedForeground(),
        BackgroundShapeParams(background, CONSTANT::CORNER_RADIUS::SM, BorderStroke{DSInput(), 1}),
    };
}

} // namespace kairu
