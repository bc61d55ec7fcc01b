#pragma once

#include "gui/analytics/ItemShell.h"

namespace kairu {

// One month in an `ItemShell`: its name as title, its year as subtitle, no category dots.
class MonthRowView : public ItemShell
{
    Q_OBJECT

public:
    MonthRowView(ui::Animator& animator, const ProjectServicable& projectService, QString monthString,
                 QString yearString, QString description, const QList<double>& chartData, bool isActive,
                 std::function<void()> action = {}, QWidget* parent = nullptr);
};

} // namespace kairu
