#pragma once

#include "app/analytics/types/RatioDirection.h"
#include "platform/color/NamedColor.h"

#include <QString>

namespace kairu {

// A change against the period before as the pills and chart cards write it.
struct RatioString
{
    QString text; // the figure with its arrow
    RatioDirection direction = RatioDirection::level;
    QString figure; // the same without the arrow

    friend bool operator==(const RatioString&, const RatioString&) = default;
};

// First rule that holds: 1000 or more, or infinite either way: "∞ ↑"; 0 or not a number: "–"; otherwise the
// shared percent formatter's text of the ratio with " ↑" or " ↓".
RatioString generateRatioString(double ratio);

// Green for a rise; every other direction grey, a fall included.
ui::NamedColor color(RatioDirection direction);

} // namespace kairu
