#pragma once

#include "app/analytics/charts/StackedBarChartStyle.h"
#include "platform/widgetkit/WidgetRenderingMode.h"
#include "widgets/timeline/StatisticEntry.h"
#include "widgets/view/AnalyticsChartEntryView.h"

namespace kairu {

// A summary entry as the host's rendering mode wants it drawn: in the accented mode every category becomes a
// shade of black, brighter categories darker, and the chart takes a black-based style; full colour, vibrant
// and any other mode draw the entry as it is.
class AnalyticsChartEntryViewWithWidgetRenderingMode
{
public:
    AnalyticsChartEntryViewWithWidgetRenderingMode(DateStatisticEntry entry,
                                                   WidgetRenderingMode widgetRenderingMode);

    DateStatisticEntry entry;
    WidgetRenderingMode widgetRenderingMode;

    // The entry to draw: recoloured in the accented mode, else unchanged.
    DateStatisticEntry normalizedEntry() const;
    // The chart's colours for the mode.
    StackedBarChartStyle style() const;
    // The entry with each series black at an opacity of 3 × brightness − 2 (brightness 1 for a series
    // without a colour); every other field unchanged.
    DateStatisticEntry mapEntryDataColorToOpacityGradient() const;
    // The summary view of the normalized entry in the mode's style, for the host's family.
    AnalyticsChartEntryView body(WidgetFamily widgetFamily, SummaryLabelContext labelContext) const;

    // 3 × brightness − 2, not clamped: colours darker than 2/3 give a negative opacity.
    static double opacityForBrightness(double brightness);
    // The accented colour of a series: black at the opacity of its brightness in each appearance. A colour
    // holds its alpha within 0 … 1, so an opacity outside is clamped here, where it is drawn.
    static ui::NamedColor opacityGradientColor(const std::optional<ui::NamedColor>& color);
    // The black-based style of the accented mode, the same in light and dark.
    static StackedBarChartStyle accentedStyle();
};

} // namespace kairu
