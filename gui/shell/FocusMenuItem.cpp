/*
 * Switches between two states, with and without the menu entry. An update in the dismounted state
 * creates the entry and in the mounted state rewrites its text; a dismount without an entry does
 * nothing.
 */
#include "gui/shell/FocusMenuItem.h"

#include <QAction>
#include <QMenu>

namespace kairu {

FocusMenuItem::FocusMenuItem(QMenu& menu, std::function<QString()> generateTotalFocusTime)
    : m_menu(menu), m_generateTotalFocusTime(std::move(generateTotalFocusTime))
{
}

void FocusMenuItem::event(Action action)
{
    if (const auto* mounted = std::get_if<Mounted>(&m_state)) {
        QAction* item = mounted->item;
        if (action == Action::UpdateItem) {
            item->setText(m_generateTotalFocusTime());
            return;
        }
        // The item, then the separator under it.
        const QList<QAction*> actions = m_menu.actions();
        // The indexes refer to a copy of the list, so removing actions does not shift them. The
        // separator is found by position alone: nothing may be inserted between it and the item.
        const qsizetype at = actions.indexOf(item);
        for (qsizetype i = at; at >= 0 && i < std::min(at + 2, actions.size()); ++i) {
            m_menu.removeAction(actions[i]);
            delete actions[i];
        }
        transition(Dismounted{});
        return;
    }
    if (action == Action::UpdateItem)
        transition(Mounted{makeItem()});
}

QAction* FocusMenuItem::makeItem()
{
    // Disabled: it only informs, and the menu shows it in the grey of such items.
    auto* item = new QAction(m_generateTotalFocusTime(), &m_menu);
    item->setEnabled(false);
    item->setData(tag);
    auto* separator = new QAction(&m_menu);
    separator->setSeparator(true);
    const QList<QAction*> actions = m_menu.actions();
    // Taken before inserting, so both land above the old first action in this order; null appends
    // to an empty menu.
    QAction* first = actions.isEmpty() ? nullptr : actions.first();
    m_menu.insertAction(first, item);
    m_menu.insertAction(first, separator);
    return item;
}

} // namespace kairu
