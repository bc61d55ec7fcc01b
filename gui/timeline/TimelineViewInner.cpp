/*
 * Stacks two builder-made blocks in a column without margins, both fed from the same analytics
 * summary.
 */
#include "gui/timeline/TimelineViewInner.h"

#include "gui/shell/ViewBuilderArgs.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

#include <QVBoxLayout>

namespace kairu {

TimelineViewInner::TimelineViewInner(const ViewContext& context, const AnalyticsSummary& analyticsSummary,
                                     bool isDateInCurrentPeriod, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    const ViewBuilders& builders = context.builders();
    // The flag is inverted on its way to the builder: TimelineView passes false, so the comparison
    // shows there.
    column->addWidget(builders.overviewPill.build(context, this, analyticsSummary, !isDateInCurrentPeriod));
    TotalFocusPillArgs pill;
    pill.totalFocusString = analyticsSummary.totalFocus.current;
    pill.metaType = RatioDirection::level;
    // The totals are taken by position, 0 focused, 1 neutral and 2 distracted; a different order
    // in the array would mislabel the amounts.
    pill.totalFocus = analyticsSummary.totalFocusedNeutralDistracted[0];
    pill.totalNeutral = analyticsSummary.totalFocusedNeutralDistracted[1];
    pill.totalDistracted = analyticsSummary.totalFocusedNeutralDistracted[2];
    column->addWidget(builders.totalFocusPill.build(context, this, pill));
}

} // namespace kairu
