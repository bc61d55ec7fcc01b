#include "app/analytics/charts/OverlayGradient.h"

#include "app/design/Palette.h"

namespace kairu {

namespace {

OverlayGradient whiteTo(double topOpacity, double bottomOpacity)
{
    return {ui::NamedColor::fixed(Qt::white).withOpacity(topOpacity), DSWhite().withOpacity(bottomOpacity)};
}

} // namespace

const OverlayGradient& gradOverlayDark()
{
    static const OverlayGradient gradient = whiteTo(0.2, 0.4);
    return gradient;
}

const OverlayGradient& gradOverlayLight()
{
    static const OverlayGradient gradient = whiteTo(0.1, 0.2);
    return gradient;
}

} // namespace kairu
