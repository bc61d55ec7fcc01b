/*
 * Passes one month's texts, chart figures and click action on to the shared item shell. The chart
 * figures go through `monthRowViewChartData` first; the texts and the action are moved, not copied
 * again.
 */
#include "gui/analytics/MonthRowView.h"

#include "app/analytics/MonthRowContainer.h"

namespace kairu {

MonthRowView::MonthRowView(ui::Animator& animator, const ProjectServicable& projectService,
                           QString monthString, QString yearString, QString description,
                           const QList<double>& chartData, bool isActive, std::function<void()> action,
                           QWidget* parent)
    : ItemShell(animator, projectService, false, std::move(monthString), std::move(yearString),
                std::move(description), monthRowViewChartData(chartData), {}, isActive, std::move(action),
                parent)
{
}

} // namespace kairu
