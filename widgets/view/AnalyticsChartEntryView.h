#pragma once

#include "app/engine/RunningSessionModel.h"
#include "gui/analytics/StackedBarChart.h"
#include "platform/widgetkit/WidgetRenderContext.h"
#include "widgets/view/SummaryAxisLabel.h"

#include <QDateTime>

namespace kairu {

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

// One summary widget's entry as drawn: for now the labels under its chart's bars, sized for the family.
class AnalyticsChartEntryView
{
public:
    enum class Variant { Weekly, Monthly };

    AnalyticsChartEntryView(WidgetFamily widgetFamily, SummaryLabelContext labelContext);

    WidgetFamily widgetFamily;
    SummaryLabelContext labelContext;

    // The label of bar `idx`: a week's for `Weekly`, else a month's.
    SummaryAxisLabel weekOrMonthRenderer(Variant variant, int idx, const QDateTime& date) const;
    // The weekday upper case (small), or the two-digit day over the upper-case weekday; from the date alone.
    SummaryAxisLabel weeklyLabelRenderer(int idx, const QDateTime& week) const;
    // The two-digit day under every fourth (small) or third bar counted from the first; an empty row under
    // the others.
    SummaryAxisLabel monthlyLabelRenderer(int idx, const QDateTime& day) const;

    // Today's dot for a label of the kind, when `date` falls on the calendar day of the context's moment.
    std::optional<SummaryTodayDot> todayDot(Variant variant, const QDateTime& date) const;

    // The chart's x-label callback: each bar's date labelled by weekOrMonthRenderer and painted in `render`'s
    // mode, in the appearance of the widget painted.
    XLabelPainter xLabelPainter(Variant variant, const WidgetRenderContext& render) const;
};

} // namespace kairu
