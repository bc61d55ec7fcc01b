#pragma once

#include "gui/analytics/MonthRowView.h"

namespace kairu {

class Clock;
struct CachedMonthRow;
struct MonthRowData;

// A cached month shown as a month row; a key that does not parse shows the clock's current month.
class MonthRowContainerView : public MonthRowView
{
    Q_OBJECT

public:
    MonthRowContainerView(ui::Animator& animator, const ProjectServicable& projectService, const Clock& clock,
                          const CachedMonthRow& monthRow, bool isActive, std::function<void()> action = {},
                          QWidget* parent = nullptr);

private:
    MonthRowContainerView(ui::Animator& animator, const ProjectServicable& projectService,
                          const MonthRowData& data, bool isActive, std::function<void()> action,
                          QWidget* parent);
};

} // namespace kairu
