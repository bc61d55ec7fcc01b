/*
 * Chains the steps from an entry to its widget: the rendering mode picks the colours, the family
 * picks the layout, and the result becomes a widget.
 */
#include "widgets/view/AnalyticsChartWidgetView.h"

#include "widgets/view/AnalyticsChartWidget.h"

namespace kairu {

AnalyticsChartWidgetView::AnalyticsChartWidgetView(DateStatisticEntry entry) : entry(std::move(entry)) {}

AnalyticsChartEntryViewWithWidgetRenderingMode
AnalyticsChartWidgetView::body(const WidgetRenderContext& render) const
{
    return AnalyticsChartEntryViewWithWidgetRenderingMode(entry, render.renderingMode());
}

std::unique_ptr<AnalyticsChartWidget> AnalyticsChartWidgetView::widget(AppChannel& channel,
                                                                       const WidgetRenderContext& render,
                                                                       SummaryLabelContext labelContext,
                                                                       ui::NamedColor background) const
{
    // Mode and family come from the same render context. Each step passes its data on by value, so
    // the widget does not depend on the temporaries made here.
    return body(render)
        .body(render.family(), std::move(labelContext))
        .body(channel, render, std::move(background));
}

} // namespace kairu
