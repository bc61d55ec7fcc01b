#pragma once

#include "platform/color/NamedColor.h"

namespace kairu {

// A wash that runs from `top` at the top edge of what it fills to `bottom` at the bottom edge.
struct OverlayGradient
{
    ui::NamedColor top;
    ui::NamedColor bottom;

    friend bool operator==(const OverlayGradient&, const OverlayGradient&) = default;
};

// The soft washes laid over the category pie, a stronger one for the dark appearance; each made once.
const OverlayGradient& gradOverlayDark();
const OverlayGradient& gradOverlayLight();

} // namespace kairu
