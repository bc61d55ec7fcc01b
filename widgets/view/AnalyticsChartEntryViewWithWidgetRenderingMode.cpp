/*
 * Prepares a summary entry for the host's rendering mode before it is drawn. In the accented mode
 * the colours of the series are turned into black of varying opacity, because the accent tint
 * keeps only a pixel's opacity and would otherwise lose the difference between categories.
 * `body()` joins the recoloured entry with the matching chart style, and both are chosen by the
 * same mode.
 */
#include "widgets/view/AnalyticsChartEntryViewWithWidgetRenderingMode.h"

#include "platform/color/ColorValue.h"

#include <algorithm>

namespace kairu {

namespace {

QColor blackAt(double opacity)
{
    QColor black(Qt::black);
    black.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return black;
}

// A brightness of 0.9 gives black at 0.7; one of 0.5 gives −0.5, which `blackAt` turns into fully
// transparent.
QColor accentedShade(const QColor& natural)
{
    return blackAt(
        AnalyticsChartEntryViewWithWidgetRenderingMode::opacityForBrightness(values(natural).brightness));
}

} // namespace

AnalyticsChartEntryViewWithWidgetRenderingMode::AnalyticsChartEntryViewWithWidgetRenderingMode(
    DateStatisticEntry entry, WidgetRenderingMode widgetRenderingMode)
    : entry(std::move(entry)), widgetRenderingMode(widgetRenderingMode)
{
}

DateStatisticEntry AnalyticsChartEntryViewWithWidgetRenderingMode::normalizedEntry() const
{
    return widgetRenderingMode == WidgetRenderingMode::accented ? mapEntryDataColorToOpacityGradient()
                                                                : entry;
}

StackedBarChartStyle AnalyticsChartEntryViewWithWidgetRenderingMode::style() const
{
    return widgetRenderingMode == WidgetRenderingMode::accented ? accentedStyle() : StackedBarChartStyle{};
}

// Recolours a copy, so the stored entry keeps its colours and the call can be repeated with the
// same result.
DateStatisticEntry AnalyticsChartEntryViewWithWidgetRenderingMode::mapEntryDataColorToOpacityGradient() const
{
    DateStatisticEntry mapped = entry;
    for (Series& series : mapped.data)
        series.color = opacityGradientColor(series.color);
    return mapped;
}

AnalyticsChartEntryView
AnalyticsChartEntryViewWithWidgetRenderingMode::body(WidgetFamily widgetFamily,
                                                     SummaryLabelContext labelContext) const
{
    return AnalyticsChartEntryView(normalizedEntry(), widgetFamily, style(), std::move(labelContext));
}

// Stretches the top third of the brightness range over all opacities: 1 gives 1, 0.8 gives 0.4 and
// 2/3 gives 0.
double AnalyticsChartEntryViewWithWidgetRenderingMode::opacityForBrightness(double brightness)
{
    return 3 * brightness - 2;
}

ui::NamedColor AnalyticsChartEntryViewWithWidgetRenderingMode::opacityGradientColor(
    const std::optional<ui::NamedColor>& color)
{
    // A series without a colour counts as fully bright, 3 × 1 − 2 = 1, and so becomes solid black.
    if (!color)
        return ui::NamedColor::fixed(blackAt(opacityForBrightness(1.0)));
    // A category colour may differ between light and dark; each is read in its own appearance.
    return {accentedShade(color->light), accentedShade(color->dark)};
}

StackedBarChartStyle AnalyticsChartEntryViewWithWidgetRenderingMode::accentedStyle()
{
    // In order: the bars' background, the dotted lines and the secondary text, from faintest to
    // strongest.
    return {ui::NamedColor::fixed(blackAt(0.1)), ui::NamedColor::fixed(blackAt(0.3)),
            ui::NamedColor::fixed(blackAt(0.6))};
}

} // namespace kairu
