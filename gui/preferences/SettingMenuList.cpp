/*
 * Shows the sidebar's pages as a card of rows and keeps the selected look and the permission
 * badges current. A tap goes through navigateTo to the app state; when that, or a permission
 * status, announces a change, refresh() replaces the rows that no longer match. m_rows and m_items
 * share their indexes, and both refresh() and the row tints rely on that.
 */
#include "gui/preferences/SettingMenuList.h"

#include "app/calendar/types/CalendarManager.h"
#include "app/notify/NotificationManager.h"
#include "app/preferences/SettingMenuRules.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/CardStyle.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingMenuBadge.h"
#include "gui/preferences/SettingMenuItem.h"
#include "platform/ui/Focus.h"

#include <QVBoxLayout>

namespace kairu {

SettingMenuList::SettingMenuList(const Environment& environment, const DisplayText& title,
                                 const QList<SettingStruct>& items, const QString& colorScheme,
                                 QWidget* parent)
    : QWidget(parent), m_environment(environment), m_title(title), m_items(items), m_colorScheme(colorScheme)
{
    auto* stack = new QWidget;
    m_stack = new QVBoxLayout(stack);
    m_stack->setContentsMargins(padding, padding, padding, padding);
    m_stack->setSpacing(0);
    for (int idx = 0; idx < m_items.size(); ++idx) {
        m_rows.append(makeRow(idx));
        m_stack->addWidget(m_rows.last());
    }
    m_card = cardStyle(stack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(&m_environment.appState, &AppState::settingMenuChanged, this, &SettingMenuList::refresh);
    connect(&m_environment.notificationManager, &NotificationManager::authorizationStatusChanged, this,
            &SettingMenuList::refresh);
    connect(&m_environment.calendarManager, &CalendarManager::authorizationStatusChanged, this,
            &SettingMenuList::refresh);
}

bool SettingMenuList::showsBadge(PreferenceMenu page) const
{
    return settingMenuShowsBadge(page, m_environment.notificationManager.authorizationStatus(),
                                 m_environment.calendarManager.authorizationStatus());
}

SettingMenuItem* SettingMenuList::generateItem(int idx, const SettingStruct& item) const
{
    const std::optional<PreferenceMenu>& active = m_environment.appState.settingMenu();
    // An unindented item counts as a page, an indented one as a sheet. With no active page the
    // optional is empty, equals no variant, and no row is selected.
    return new SettingMenuItem(m_environment.animator, m_environment.theme, displayedText(item.variant),
                               item.systemName, settingMenuTint(m_colorScheme, idx), item.indentation == 0,
                               active == item.variant, item.indentation,
                               showsBadge(item.variant) ? new SettingMenuBadge : nullptr);
}

SettingMenuItem* SettingMenuList::makeRow(int idx)
{
    SettingMenuItem* row = generateItem(idx, m_items[idx]);
    const std::optional<PreferenceMenu> page = m_items[idx].variant;
    tappable(row, [this, page] { navigateTo(page); });
    ui::newFocusable(row, false);
    return row;
}

void SettingMenuList::navigateTo(const std::optional<PreferenceMenu>& page)
{
    // The qualifier is needed: inside the class, the plain name finds this one-argument member and
    // hides the free function.
    kairu::navigateTo(page, m_environment.appState, m_environment.settingModelContainer);
}

void SettingMenuList::refresh()
{
    const std::optional<PreferenceMenu>& active = m_environment.appState.settingMenu();
    for (int idx = 0; idx < m_rows.size(); ++idx) {
        SettingMenuItem* old = m_rows[idx];
        const PreferenceMenu page = m_items[idx].variant;
        // Only selection and badge can change, so a row that matches on both stays. Moving from
        // one page to another rebuilds two rows.
        if (old->isActive() == (active == page) && (old->trailingView() != nullptr) == showsBadge(page))
            continue;
        SettingMenuItem* row = makeRow(idx);
        // replaceWidget hands back the old layout item, which the caller must delete; the widget
        // itself survives that.
        delete m_stack->replaceWidget(old, row);
        m_rows[idx] = row;
        // A tap on the old row can lead here, so it is deleted only once control returns to the
        // event loop, and hidden until then.
        old->hide();
        old->deleteLater();
    }
}

} // namespace kairu
