#pragma once

#include "app/analytics/charts/StackedBarChartData.h"
#include "app/engine/RunningSessionModel.h"
#include "gui/analytics/StackedBarChart.h"
#include "platform/ui/TextStyle.h"
#include "platform/widgetkit/WidgetRenderContext.h"
#include "widgets/timeline/StatisticEntry.h"
#include "widgets/view/AnalyticsChartEntryFigures.h"
#include "widgets/view/SummaryAxisLabel.h"
#include "widgets/view/WidgetDurationSummary.h"

#include <QDateTime>
#include <QUrl>
#include <QVariantList>
#include <memory>
#include <optional>

namespace kairu {

class AnalyticsChartWidget;
class AppChannel;
class Clock;
template <typename T> class Repository;

// What every axis label of one rendering reads, read once as the rendering starts: the moment, and the
// running-session snapshot the app last wrote (its empty snapshot when it never wrote one). So all the labels
// of a month agree on today and on the dot's colour, and the suite is decoded once rather than per bar.
struct SummaryLabelContext
{
    QDateTime now;
    RunningSessionModel runningSession;

    static SummaryLabelContext read(const Repository<RunningSessionModel>& snapshots, const Clock& clock);
};

// Where the parts of a summary widget go, in points from its top left.
struct AnalyticsChartEntryGeometry
{
    // The medium size's left panel on its grey, full height; empty in the small size.
    QRectF panel;
    // Empty when the entry has no subtitle.
    QRectF subtitle;
    QRectF title;
    QRectF chart;
    QRectF total;
    QRectF average;
};

// One summary widget's entry as drawn in the small or the medium size: its titles, the total and the average
// per active day, the stacked bars with the labels under them, and the link into the app's analytics. Any
// other size draws nothing.
class AnalyticsChartEntryView
{
public:
    enum class Variant { Weekly, Monthly };

    static constexpr qreal smallPadding = 12;
    static constexpr qreal smallSpacing = 4;
    static constexpr qreal figureSpacing = 8;
    static constexpr qreal panelShare = 0.33;
    static constexpr qreal panelHorizontalPadding = 12;
    static constexpr qreal panelVerticalPadding = 16;
    static constexpr qreal mediumSpacing = 8;
    static constexpr qreal chartVerticalPadding = 20;

    AnalyticsChartEntryView(DateStatisticEntry entry, WidgetFamily widgetFamily,
                            SummaryLabelContext labelContext);
    AnalyticsChartEntryView(DateStatisticEntry entry, WidgetFamily widgetFamily, StackedBarChartStyle style,
                            SummaryLabelContext labelContext);

    DateStatisticEntry entry;
    WidgetFamily widgetFamily;
    StackedBarChartStyle style;
    SummaryLabelContext labelContext;

    // Whether the family has a layout: small and medium do.
    bool drawsAnything() const;
    HourAndMinute focusHourAndMinute() const;
    HourAndMinute averageHourAndMinute() const;
    // None when the scheme forms no URL: the widget then opens nothing.
    std::optional<QUrl> link() const;
    double spacing() const;

    // The subtitle's text, none when its key is empty; the title's text.
    std::optional<QString> subtitleText() const;
    QString titleText() const;
    ui::TextStyle subtitleStyle() const;
    ui::TextStyle titleStyle() const;
    WidgetDurationSummary totalSummary() const;
    WidgetDurationSummary averageSummary() const;

    // The chart's figures: y and bar labels only outside the small size, the style's colours as `render`
    // draws items outside the accent group.
    StackedBarChartData chartData(const WidgetRenderContext& render) const;
    AnalyticsChartEntryGeometry geometry(const QSizeF& size) const;

    // The panel, the titles and the chart (the figures are their own views), in `render`'s mode. The bars
    // stand at their final heights and join the accent group.
    void paint(QPainter& painter, const AnalyticsChartEntryGeometry& geometry,
               const StackedBarChartData& data, const StackedBarChartTexts& texts,
               const WidgetRenderContext& render, bool dark) const;
    // The whole widget for `render`'s family, on `background`; a click on it opens `link()` through
    // `channel`.
    std::unique_ptr<AnalyticsChartWidget>
    body(AppChannel& channel, const WidgetRenderContext& render,
         ui::NamedColor background = ui::NamedColor::fixed(Qt::transparent)) const;
    // How the entry's bars are labelled: a week's labels for a weekly entry, a month's for a monthly or a
    // last-days one.
    Variant variant() const;
    // The entry's dates, one per bar, as the chart takes its x labels.
    QVariantList xLabels() const;

    // The label of bar `idx`: a week's for `Weekly`, else a month's.
    SummaryAxisLabel weekOrMonthRenderer(Variant variant, int idx, const QDateTime& date) const;
    // The weekday upper case (small), or the two-digit day over the upper-case weekday; from the date alone.
    SummaryAxisLabel weeklyLabelRenderer(int idx, const QDateTime& week) const;
    // The two-digit day under every fourth (small) or third bar counted from the first; an empty row under
    // the others.
    SummaryAxisLabel monthlyLabelRenderer(int idx, const QDateTime& day) const;

    // Today's dot for a label of the kind, when `date` falls on the calendar day of the context's moment.
    std::optional<SummaryTodayDot> todayDot(Variant variant, const QDateTime& date) const;

    // The chart's x-label callback: each bar's date labelled by weekOrMonthRenderer in the entry's variant
    // and painted in `render`'s mode, in the appearance of the widget painted.
    XLabelPainter xLabelPainter(const WidgetRenderContext& render) const;
};

} // namespace kairu
