/*
 * Lays out and paints one summary: its titles, two figures and stacked bars with date labels, in a
 * small or a medium arrangement. A caller first takes `geometry()` for the size and `chartData()`
 * for the render context, then hands both to `paint()`, which draws the panel, the titles and last
 * the chart. The chart gets two callbacks: one paints the date labels, the other wraps the drawing
 * of the bars and tints them in the accented mode. The two figures are measured here, but
 * `paint()` leaves them out. The methods are const and work from the entry, family, style and
 * label context held in the view.
 */
#include "widgets/view/AnalyticsChartEntryView.h"

#include "app/design/Palette.h"
#include "app/model/date/DateFormatter.h"
#include "gui/analytics/ChartTableGeometry.h"
#include "platform/defaults/Repository.h"
#include "platform/time/Clock.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "widgets/view/AnalyticsChartWidget.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace kairu {

SummaryLabelContext SummaryLabelContext::read(const Repository<RunningSessionModel>& snapshots,
                                              const Clock& clock)
{
    return {clock.now(), snapshots.get()};
}

// Leaves `style` at its default value; the other constructor takes one from the caller.
AnalyticsChartEntryView::AnalyticsChartEntryView(DateStatisticEntry entry, WidgetFamily widgetFamily,
                                                 SummaryLabelContext labelContext)
    : entry(std::move(entry)), widgetFamily(widgetFamily), labelContext(std::move(labelContext))
{
}

AnalyticsChartEntryView::Variant AnalyticsChartEntryView::variant() const
{
    // Only the weekly type gets week labels; every other type falls through to the month's.
    return entry.type == StatisticEntryType::weekly ? Variant::Weekly : Variant::Monthly;
}

QVariantList AnalyticsChartEntryView::xLabels() const
{
    QVariantList labels;
    labels.reserve(entry.labels.size());
    // Keeps the order of the entry's dates, since a label is matched to its bar by index.
    for (const QDateTime& date : entry.labels)
        labels.append(date);
    return labels;
}

SummaryAxisLabel AnalyticsChartEntryView::weekOrMonthRenderer(Variant variant, int idx,
                                                              const QDateTime& date) const
{
    return variant == Variant::Weekly ? weeklyLabelRenderer(idx, date) : monthlyLabelRenderer(idx, date);
}

// The index is ignored because every bar of a week gets a text, unlike a month's, where most rows
// stay blank.
SummaryAxisLabel AnalyticsChartEntryView::weeklyLabelRenderer(int, const QDateTime& week) const
{
    SummaryAxisLabel label;
    if (widgetFamily == WidgetFamily::systemSmall) {
        label.lines = {DateFormatter::toE().string(week).toUpper()};
        label.textSize = 4;
    } else {
        label.lines = {DateFormatter::todd().string(week), DateFormatter::toEEE().string(week).toUpper()};
        label.textSize = 6;
    }
    label.dot = todayDot(Variant::Weekly, week);
    return label;
}

// In the small size bars 0, 4, 8 and so on show their day; otherwise bars 0, 3, 6 and so on do.
// The count starts at the first bar and has nothing to do with the day number.
SummaryAxisLabel AnalyticsChartEntryView::monthlyLabelRenderer(int idx, const QDateTime& day) const
{
    const int step = widgetFamily == WidgetFamily::systemSmall ? 4 : 3;
    SummaryAxisLabel label;
    // A skipped bar still gets one line, though an empty one, so its label has as many lines as
    // its neighbours'.
    label.lines = {idx % step == 0 ? DateFormatter::todd().string(day) : QString()};
    label.textSize = 6;
    // Set whether or not the day is printed: if today is bar 5, its row has no number but still
    // carries the dot.
    label.dot = todayDot(Variant::Monthly, day);
    return label;
}

std::optional<SummaryTodayDot> AnalyticsChartEntryView::todayDot(Variant variant, const QDateTime& date) const
{
    // Both moments are turned into local time before their dates are compared, so "today" is the
    // user's calendar day. At UTC+2, 23:30 UTC on the 4th and 00:30 UTC on the 5th both fall on
    // the 5th and match.
    if (date.toLocalTime().date() != labelContext.now.toLocalTime().date())
        return std::nullopt;
    const bool small = widgetFamily == WidgetFamily::systemSmall;
    SummaryTodayDot dot;
    if (variant == Variant::Weekly) {
        dot.size = 3;
        dot.offset = small ? 3 : 4;
    } else {
        dot.size = small ? 3 : 4;
        dot.offset = small ? 0 : 2;
    }
    // Grey for the break category, whatever state the snapshot is in.
    dot.color = labelContext.runningSession.project.color();
    return dot;
}

// The callback holds its own copies of the view, the variant and the render context, so it stays
// valid after this view is gone.
XLabelPainter AnalyticsChartEntryView::xLabelPainter(const WidgetRenderContext& render) const
{
    return [view = *this, variant = variant(), render](QPainter& painter, int index, const QVariant& value,
                                                       const QRectF& cell) {
        // The chart's own widget when it paints itself; a picture of it otherwise.
        const auto* widget = dynamic_cast<const QWidget*>(painter.device());
        const bool dark = ui::Theme::appearanceOf(widget) == ui::Appearance::dark;
        view.weekOrMonthRenderer(variant, index, value.toDateTime()).paint(painter, cell, render, dark);
    };
}

} // namespace kairu

namespace kairu {

namespace {

// The width is floored at zero because a column narrower than its paddings comes out negative.
qreal textHeight(const QString& text, const ui::TextStyle& style, qreal width)
{
    return ui::TextLayout(text, style, std::max(0.0, width)).size().height();
}

// A figure at its natural size, no wider than `width` (its caption gives way).
QSizeF figureSize(const WidgetDurationSummary& figure, qreal width)
{
    // Only the width is limited; the height stays natural even when the caption has to give way.
    const QSizeF natural = figure.geometry().size;
    return {std::min(natural.width(), std::max(0.0, width)), natural.height()};
}

// Converts both appearances at once, so the choice between light and dark can still be made later,
// at paint time.
ui::NamedColor asDrawn(const WidgetRenderContext& render, const ui::NamedColor& color)
{
    return {render.color(color.light), render.color(color.dark)};
}

void paintText(QPainter& painter, const QString& text, const ui::TextStyle& style, const QRectF& box,
               const WidgetRenderContext& render, bool dark)
{
    // The appearance is picked first and the result then goes through the render context, which
    // has the last word on the colour.
    ui::TextLayout(text, style, box.width())
        .draw(painter, box.topLeft(), render.color(style.color.resolved(dark)));
}

// The bars inside the accent group: in the accented mode the host draws them in its accent colour, keeping
// each pixel's opacity, over what was painted before; every other mode draws them in their own colours.
BarsHook accentGroupHook(const WidgetRenderContext& render)
{
    // The hook is handed the drawing of the bars as a function, so it can run steps before and
    // after it. Tinting needs to read back and replace pixels, so it happens only when the
    // painter's device is an image; on any other device the bars are drawn plainly.
    return [render](QPainter& painter, const std::function<void()>& drawBars) {
        auto* image = dynamic_cast<QImage*>(painter.device());
        if (render.renderingMode() != WidgetRenderingMode::accented || !image) {
            drawBars();
            return;
        }
        // Keeps the panel, titles and whatever else is already painted, because the next step
        // wipes the image.
        const QImage below = image->copy();
        const QRectF whole(QPointF(0, 0), image->deviceIndependentSize());
        // Runs one step over the full image: the transform, clip and opacity the chart may have
        // set are dropped for the step and restored afterwards, so `drawBars` still runs with the
        // chart's own painter state.
        const auto onWholeImage = [&](QPainter::CompositionMode mode, const auto& paint) {
            painter.save();
            painter.resetTransform();
            painter.setClipping(false);
            painter.setOpacity(1);
            painter.setCompositionMode(mode);
            paint();
            painter.restore();
        };
        // Source mode overwrites instead of blending, so filling with transparent really clears
        // the image. Afterwards the only opaque pixels are those of the bars.
        onWholeImage(QPainter::CompositionMode_Source, [&] { painter.fillRect(whole, Qt::transparent); });
        drawBars();
        // SourceIn keeps the alpha already in the image and replaces the colour: a bar pixel at
        // 40% opacity becomes the accent colour at 40%, and an empty pixel stays empty.
        onWholeImage(QPainter::CompositionMode_SourceIn,
                     [&] { painter.fillRect(whole, render.color(QColor(Qt::black), true)); });
        // DestinationOver puts the saved picture underneath the tinted bars, so it shows through
        // wherever they are translucent.
        onWholeImage(QPainter::CompositionMode_DestinationOver,
                     [&] { painter.drawImage(QPointF(0, 0), below); });
    };
}

} // namespace

AnalyticsChartEntryView::AnalyticsChartEntryView(DateStatisticEntry entry, WidgetFamily widgetFamily,
                                                 StackedBarChartStyle style, SummaryLabelContext labelContext)
    : entry(std::move(entry)), widgetFamily(widgetFamily), style(std::move(style)),
      labelContext(std::move(labelContext))
{
}

bool AnalyticsChartEntryView::drawsAnything() const
{
    return widgetFamily == WidgetFamily::systemSmall || widgetFamily == WidgetFamily::systemMedium;
}

HourAndMinute AnalyticsChartEntryView::focusHourAndMinute() const
{
    return hourAndMinute(entry.totalFocusSecond);
}

// Worked out from the series data, whereas the total comes from the entry's own sum. The `kairu::`
// prefix is needed because this method hides the free function of the same name.
HourAndMinute AnalyticsChartEntryView::averageHourAndMinute() const
{
    return kairu::averageHourAndMinute(entry.data);
}

// Depends on the entry's type and on how many bars it has, not on the dates themselves.
std::optional<QUrl> AnalyticsChartEntryView::link() const
{
    return analyticsChartLink(entry.type, entry.labels.size());
}

double AnalyticsChartEntryView::spacing() const
{
    return analyticsChartSpacing(entry.labels.size(), widgetFamily);
}

// The key decides, not the looked-up text. Without a subtitle `geometry()` leaves its box empty
// and moves the title up, and `paint()` skips it, so both must keep asking here.
std::optional<QString> AnalyticsChartEntryView::subtitleText() const
{
    if (entry.subtitle.key.isEmpty())
        return std::nullopt;
    return entry.subtitle.text();
}

QString AnalyticsChartEntryView::titleText() const
{
    return entry.title.text();
}

ui::TextStyle AnalyticsChartEntryView::subtitleStyle() const
{
    return chartBoldTextStyle(7, DSGray());
}

// Used both to measure the title in `geometry()` and to draw it in `paint()`; a size or line limit
// changed in only one of them would make the text miss its box.
ui::TextStyle AnalyticsChartEntryView::titleStyle() const
{
    ui::TextStyle style = chartBoldTextStyle(widgetFamily == WidgetFamily::systemSmall ? 10 : 12, DSBlack());
    style.lineLimit = 2;
    return style;
}

// Built anew at each call: `geometry()` measures one and the widget places another, and they agree
// because both come from the same entry and family.
WidgetDurationSummary AnalyticsChartEntryView::totalSummary() const
{
    return WidgetDurationSummary(widgetFamily, QStringLiteral("$total_focus"), focusHourAndMinute());
}

WidgetDurationSummary AnalyticsChartEntryView::averageSummary() const
{
    return WidgetDurationSummary(widgetFamily, QStringLiteral("$avg_focus/day"), averageHourAndMinute());
}

StackedBarChartData AnalyticsChartEntryView::chartData(const WidgetRenderContext& render) const
{
    // One flag serves both the y labels and the bar labels, so they appear or vanish together.
    const bool axes = widgetFamily != WidgetFamily::systemSmall;
    const StackedBarChartStyle drawn{asDrawn(render, style.barBackgroundColor),
                                     asDrawn(render, style.backgroundDottedLineColor),
                                     asDrawn(render, style.secondaryTextColor)};
    return StackedBarChartData(entry.data, 0, std::nullopt, drawn, axes, axes);
}

// Every box is in points from the top left. A family without a layout gets the default geometry.
AnalyticsChartEntryGeometry AnalyticsChartEntryView::geometry(const QSizeF& size) const
{
    AnalyticsChartEntryGeometry g;
    if (!drawsAnything())
        return g;
    const bool small = widgetFamily == WidgetFamily::systemSmall;
    // The titles stack from the top of `column`, the subtitle only when there is one.
    const auto placeTitles = [&](const QRectF& column) {
        qreal y = column.top();
        if (const std::optional<QString> subtitle = subtitleText()) {
            g.subtitle = QRectF(column.left(), y, column.width(),
                                textHeight(*subtitle, subtitleStyle(), column.width()));
            y = g.subtitle.bottom();
        }
        g.title =
            QRectF(column.left(), y, column.width(), textHeight(titleText(), titleStyle(), column.width()));
        return g.title.bottom();
    };
    if (small) {
        // At 155 × 155 points the content runs from 12 to 143, 131 wide, and each figure may take
        // up to (131 − 8) / 2 = 61.5.
        const QRectF content =
            QRectF(QPointF(0, 0), size).adjusted(smallPadding, smallPadding, -smallPadding, -smallPadding);
        const qreal titlesBottom = placeTitles(content);
        const qreal half = (content.width() - figureSpacing) / 2;
        const QSizeF total = figureSize(totalSummary(), half);
        const QSizeF average = figureSize(averageSummary(), half);
        // The taller figure sets the height of the bottom row, and the other is centred in it. The
        // total sits at the left edge, the average at the right.
        const qreal row = std::max(total.height(), average.height());
        const qreal rowTop = content.bottom() - row;
        g.total = QRectF(QPointF(content.left(), rowTop + (row - total.height()) / 2), total);
        g.average = QRectF(QPointF(content.right() - average.width(), rowTop + (row - average.height()) / 2),
                           average);
        // The chart takes what is left between the titles and the figures, with a gap on both
        // sides; if long titles leave no room its height is 0, never negative.
        const qreal chartTop = titlesBottom + smallSpacing;
        g.chart = QRectF(content.left(), chartTop, content.width(),
                         std::max(0.0, rowTop - smallSpacing - chartTop));
        return g;
    }
    // At 329 points wide the panel takes 0.33 × 329 = 108.57 and its inner column 84.57; the chart
    // starts at 116.57 and runs to the right edge.
    const qreal panelWidth = panelShare * size.width();
    g.panel = QRectF(0, 0, panelWidth, size.height());
    const QRectF inner = g.panel.adjusted(panelHorizontalPadding, panelVerticalPadding,
                                          -panelHorizontalPadding, -panelVerticalPadding);
    // Titles hang from the top of the panel while the figures are stacked up from its bottom, the
    // average lowest and the total 8 points above it.
    placeTitles(inner);
    const QSizeF average = figureSize(averageSummary(), inner.width());
    const QSizeF total = figureSize(totalSummary(), inner.width());
    g.average = QRectF(QPointF(inner.left(), inner.bottom() - average.height()), average);
    g.total = QRectF(QPointF(inner.left(), g.average.top() - figureSpacing - total.height()), total);
    const qreal chartLeft = g.panel.right() + mediumSpacing;
    g.chart = QRectF(chartLeft, chartVerticalPadding, std::max(0.0, size.width() - chartLeft),
                     std::max(0.0, size.height() - 2 * chartVerticalPadding));
    return g;
}

// `geometry` and `data` should come from this same view, as the titles and labels are taken from
// it again here. The painter's state is restored at the end.
void AnalyticsChartEntryView::paint(QPainter& painter, const AnalyticsChartEntryGeometry& geometry,
                                    const StackedBarChartData& data, const StackedBarChartTexts& texts,
                                    const WidgetRenderContext& render, bool dark) const
{
    if (!drawsAnything())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The panel goes first because the titles lie on it; the small size has an empty panel and
    // skips this.
    if (!geometry.panel.isEmpty())
        painter.fillRect(geometry.panel, render.color(DSGray().withOpacity(0.1).resolved(dark)));
    if (const std::optional<QString> subtitle = subtitleText())
        paintText(painter, *subtitle, subtitleStyle(), geometry.subtitle, render, dark);
    paintText(painter, titleText(), titleStyle(), geometry.title, render, dark);

    StackedBarChartFrame frame;
    for (const BarData& bar : data.normalizedData())
        frame.barScales.append(bar.scale); // at rest: a widget has no spring
    frame.averageFraction = data.fractionalHeight();
    frame.dark = dark;
    frame.spacing = spacing();
    frame.xLabels = xLabels();
    frame.xLabelPainter = xLabelPainter(render);
    frame.barsHook = accentGroupHook(render);
    // The chart comes last, so that the bars' hook finds the panel and titles already painted and
    // can put them back beneath the tinted bars.
    paintStackedBarChart(painter, geometry.chart, data, texts, frame);
    painter.restore();
}

// The widget gets its own copy of this view but only a reference to the channel, so the channel
// must outlive the widget.
std::unique_ptr<AnalyticsChartWidget> AnalyticsChartEntryView::body(AppChannel& channel,
                                                                    const WidgetRenderContext& render,
                                                                    ui::NamedColor background) const
{
    return std::make_unique<AnalyticsChartWidget>(*this, render, std::move(background), channel);
}

} // namespace kairu
