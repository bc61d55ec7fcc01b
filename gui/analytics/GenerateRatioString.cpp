/*
 * Turns a ratio into display text, a bare figure and a direction, and maps a direction to its
 * colour.
 */
#include "gui/analytics/GenerateRatioString.h"

#include "app/design/Palette.h"
#include "app/model/date/NumberFormatter.h"

#include <cmath>

namespace kairu {

RatioString generateRatioString(double ratio)
{
    // This test runs first, so negative infinity counts as a rise too, while a finite -1000 passes
    // on to the percentage with a down arrow.
    if (std::isinf(ratio) || ratio >= 1000) {
        const QString infinity = QStringLiteral("\u221E");
        return {infinity + QStringLiteral(" \u2191"), RatioDirection::increased, infinity};
    }
    if (std::isnan(ratio) || ratio == 0) {
        const QString dash = QStringLiteral("\u2013");
        return {dash, RatioDirection::level, dash};
    }
    const QString percent = NumberFormatter::toPercentage().string(ratio);
    if (ratio > 0)
        return {percent + QStringLiteral(" \u2191"), RatioDirection::increased, percent};
    return {percent + QStringLiteral(" \u2193"), RatioDirection::decreased, percent};
}

ui::NamedColor color(RatioDirection direction)
{
    return direction == RatioDirection::increased ? DSGreen() : DSGray();
}

} // namespace kairu
