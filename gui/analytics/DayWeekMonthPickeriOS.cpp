/*
 * Lines up the period entries side by side and wraps that row in a menu group which fills the
 * widget.
 */
#include "gui/analytics/DayWeekMonthPickeriOS.h"

#include "gui/analytics/MenuItem.h"
#include "gui/analytics/MenuItemGroup.h"
#include "gui/analytics/PeriodMenuItems.h"

#include <QBoxLayout>

namespace kairu {

DayWeekMonthPickeriOS::DayWeekMonthPickeriOS(ui::Animator& animator, AnalyticsMenu& menu, QWidget* parent)
    : QWidget(parent), m_items(makePeriodMenuItems(animator, menu))
{
    // The entries need a widget of their own to stand in, since the group is handed a single
    // widget as its content.
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (MenuItem* item : m_items)
        rowLayout->addWidget(item, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MenuItemGroup(row));
}

} // namespace kairu
