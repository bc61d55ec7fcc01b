#include "widgets/view/AnalyticsChartEntryView.h"

#include "app/model/date/DateFormatter.h"
#include "platform/defaults/Repository.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QWidget>

namespace kairu {

SummaryLabelContext SummaryLabelContext::read(const Repository<RunningSessionModel>& snapshots,
                                              const Clock& clock)
{
    return {clock.now(), snapshots.get()};
}

AnalyticsChartEntryView::AnalyticsChartEntryView(WidgetFamily widgetFamily, SummaryLabelContext labelContext)
    : widgetFamily(widgetFamily), labelContext(std::move(labelContext))
{
}

SummaryAxisLabel AnalyticsChartEntryView::weekOrMonthRenderer(Variant variant, int idx,
                                                              const QDateTime& date) const
{
    return variant == Variant::Weekly ? weeklyLabelRenderer(idx, date) : monthlyLabelRenderer(idx, date);
}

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

SummaryAxisLabel AnalyticsChartEntryView::monthlyLabelRenderer(int idx, const QDateTime& day) const
{
    const int step = widgetFamily == WidgetFamily::systemSmall ? 4 : 3;
    SummaryAxisLabel label;
    label.lines = {idx % step == 0 ? DateFormatter::todd().string(day) : QString()};
    label.textSize = 6;
    label.dot = todayDot(Variant::Monthly, day);
    return label;
}

std::optional<SummaryTodayDot> AnalyticsChartEntryView::todayDot(Variant variant, const QDateTime& date) const
{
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

XLabelPainter AnalyticsChartEntryView::xLabelPainter(Variant variant, const WidgetRenderContext& render) const
{
    return [view = *this, variant, render](QPainter& painter, int index, const QVariant& value,
                                           const QRectF& cell) {
        // The chart's own widget when it paints itself; a picture of it otherwise.
        const auto* widget = dynamic_cast<const QWidget*>(painter.device());
        const bool dark = ui::Theme::appearanceOf(widget) == ui::Appearance::dark;
        view.weekOrMonthRenderer(variant, index, value.toDateTime()).paint(painter, cell, render, dark);
    };
}

} // namespace kairu
