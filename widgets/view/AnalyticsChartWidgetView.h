#pragma once

#include "widgets/view/AnalyticsChartEntryViewWithWidgetRenderingMode.h"

#include <memory>

namespace kairu {

class AnalyticsChartWidget;
class AppChannel;

// What a summary widget draws for each entry. Every host here reports a rendering mode, so the entry always
// goes through the rendering-mode view; the container adds no margin, background or link of its own.
class AnalyticsChartWidgetView
{
public:
    explicit AnalyticsChartWidgetView(DateStatisticEntry entry);

    DateStatisticEntry entry;

    // The rendering-mode view for the mode the host draws in.
    AnalyticsChartEntryViewWithWidgetRenderingMode body(const WidgetRenderContext& render) const;
    // The widget for the host's family and mode, its labels read from `labelContext`, on `background`.
    std::unique_ptr<AnalyticsChartWidget>
    widget(AppChannel& channel, const WidgetRenderContext& render, SummaryLabelContext labelContext,
           ui::NamedColor background = ui::NamedColor::fixed(Qt::transparent)) const;
};

} // namespace kairu
