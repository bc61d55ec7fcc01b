/*
 * Builds a row of menu items that select panes, framed by a menu group. A click only writes to the
 * menu; the highlight follows from the menu's change signal, so it stays right when the pane is
 * changed elsewhere. The slot content pairs a widget builder with the check run on insertion.
 */
#include "gui/analytics/PanePicker.h"

#include "app/analytics/AnalyticsMenu.h"
#include "gui/analytics/MenuItem.h"
#include "gui/analytics/MenuItemGroup.h"
#include "gui/design/Tappable.h"

#include <QHBoxLayout>

namespace kairu {

PanePicker::PanePicker(ui::Animator& animator, AnalyticsMenu& menu, QList<CalendarViewType> entries,
                       bool compact, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (CalendarViewType entry : entries) {
        const QString raw = toString(entry);
        auto* item =
            new MenuItem(animator, false, entry, menu.selectedAnalyticsView() == raw, false, compact);
        tappable(item, [&menu, raw] { menu.setSelectedAnalyticsView(raw); });
        // The item is the connection's context object, so the connection ends with it and the
        // lambda never sees a deleted item.
        connect(&menu, &AnalyticsMenu::selectedAnalyticsViewChanged, item,
                [item, raw](const QString& selected) { item->setActive(selected == raw); });
        rowLayout->addWidget(item, 0, Qt::AlignVCenter);
        m_items.append(item);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MenuItemGroup(row));
}

// An offered pane returns early without touching the menu. The fallback is `Overview` even if
// `entries` lacks it.
void PanePicker::onAppear(AnalyticsMenu& menu, const QList<CalendarViewType>& entries)
{
    for (CalendarViewType entry : entries)
        if (menu.selectedAnalyticsView() == toString(entry))
            return;
    menu.setSelectedAnalyticsView(toString(CalendarViewType::Overview));
}

ui::TransitionSlot::Content PanePicker::content(const QString& key, AnalyticsMenu& menu,
                                                QList<CalendarViewType> entries,
                                                std::function<std::unique_ptr<QWidget>()> build)
{
    // `entries` is captured by value because the hook runs after this call has returned; `menu` is
    // held by reference and must outlive the content.
    return {key, std::move(build), [&menu, entries] { onAppear(menu, entries); }, {}};
}

} // namespace kairu
