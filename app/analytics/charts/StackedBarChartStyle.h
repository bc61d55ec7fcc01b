#pragma once

#include "app/design/Palette.h"
#include "platform/color/NamedColor.h"

namespace kairu {

// The colours of a stacked bar chart's background bars, guide lines and axis labels.
struct StackedBarChartStyle
{
    ui::NamedColor barBackgroundColor = DSAccent();
    ui::NamedColor backgroundDottedLineColor = DSMuted();
    ui::NamedColor secondaryTextColor = DSMutedForeground();

    friend bool operator==(const StackedBarChartStyle&, const StackedBarChartStyle&) = default;
};

} // namespace kairu
