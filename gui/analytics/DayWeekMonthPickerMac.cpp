/*
 * Stacks the period entries in a highlighted rail with a separator on its trailing side. The
 * entries are made from the analytics menu and kept in a list for callers, while the layouts place
 * them.
 */
#include "gui/analytics/DayWeekMonthPickerMac.h"

#include "app/design/Palette.h"
#include "gui/analytics/MenuItem.h"
#include "gui/analytics/PeriodMenuItems.h"
#include "gui/design/Divider.h"
#include "platform/ui/Theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace kairu {

DayWeekMonthPickerMac::DayWeekMonthPickerMac(ui::Animator& animator, AnalyticsMenu& menu, QWidget* parent)
    : QWidget(parent), m_items(makePeriodMenuItems(animator, menu))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    column->setSpacing(0);
    for (MenuItem* item : m_items)
        column->addWidget(item, 0, Qt::AlignHCenter);
    // Takes the remaining height, so the entries stay together at the top of a tall rail.
    column->addStretch(1);
    row->addLayout(column);
    // In a row the separator stands upright, along the column's trailing edge.
    row->addWidget(new Divider(DSLineSeparator(), Qt::Vertical));
}

// The fill covers the whole widget, padding included, and lies beneath the entries because child
// widgets are painted after their parent.
void DayWeekMonthPickerMac::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSHighlight(), this));
}

} // namespace kairu
