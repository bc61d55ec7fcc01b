/*
 * Turns a cached month into the texts and chart figures of a month row. The public constructor
 * converts the data, and the private one spreads the result over the base class's arguments.
 */
#include "gui/analytics/MonthRowContainerView.h"

#include "app/analytics/MonthRowContainer.h"

namespace kairu {

// The clock is used only for this conversion and is not passed on, so the row doesn't change when
// the clock's month does.
MonthRowContainerView::MonthRowContainerView(ui::Animator& animator, const ProjectServicable& projectService,
                                             const Clock& clock, const CachedMonthRow& monthRow,
                                             bool isActive, std::function<void()> action, QWidget* parent)
    : MonthRowContainerView(animator, projectService, monthRowContainer(monthRow, clock), isActive,
                            std::move(action), parent)
{
}

MonthRowContainerView::MonthRowContainerView(ui::Animator& animator, const ProjectServicable& projectService,
                                             const MonthRowData& data, bool isActive,
                                             std::function<void()> action, QWidget* parent)
    : MonthRowView(animator, projectService, data.monthString, data.yearString, data.description,
                   data.chartData, isActive, std::move(action), parent)
{
}

} // namespace kairu
