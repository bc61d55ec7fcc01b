/*
 * Keeps a row of buttons in step with the app state, the theme and the timer. Signals from all
 * three only schedule sync(), which recomputes the destinations, calls rebuild() if the set of
 * buttons changed, and then gives each button a fresh model. Clicks go to AppState, whose change
 * signals bring the bar back round to sync().
 */
#include "gui/main/TabBarMenuContainer.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/main/TabBarMenu.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/main/TabBarItem.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

namespace kairu {

TabBarMenuContainer::TabBarMenuContainer(const MenuEnvironment& environment, Params params, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_params(std::move(params)), m_row(new QHBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);

    // Scheduled, not called directly: a button's click can change the state that fires these
    // signals, and a rebuild at that moment would delete the button while its handler is still
    // running.
    const auto later = [this] { ui::scheduleSync(this); };
    ui::onSync(this, [this] { sync(); });
    AppState& appState = m_environment.appState;
    connect(&appState, &AppState::activeMenuChanged, this, later);
    connect(&appState, &AppState::completedAllTutorials2Changed, this, later);
    connect(&appState, &AppState::tabBarItemSelectorsChanged, this, later);
    connect(&m_environment.appTheme, &AppTheme::activeColorChanged, this, later);
    connect(&m_environment.store, &SessionMachineObservable::stateChanged, this, later);
    // The first pass runs at once, so the bar has its buttons when the constructor returns.
    sync();
}

TabBarMenuContainer::TabBarMenuContainer(const MenuEnvironment& environment, QWidget* parent)
    : TabBarMenuContainer(environment, Params{}, parent)
{
}

void TabBarMenuContainer::sync()
{
    const AppState& appState = m_environment.appState;
    const TabBarButtons split = tabBarButtons(
        m_params.destinations ? m_params.destinations() : tabBarItems(appState.completedAllTutorials2()));
    // Buttons are replaced only if the destinations differ or More has to appear or go; a change
    // of colour or timer state keeps them. m_built forces the first pass through.
    if (!m_built || split.buttons != m_buttons || split.hasMore() != (m_moreItem != nullptr))
        rebuild(split.buttons, split.hasMore());
    // Updated outside the rebuild, because the overflow can change while the visible buttons stay
    // the same. More reads m_overflow when clicked, so it opens the latest list.
    m_overflow = split.overflow;

    const SessionState state = m_environment.store.state();
    const ui::NamedColor color = m_environment.appTheme.activeColor();
    // m_buttons and m_menuItems run in parallel: entry i of one describes entry i of the other.
    // rebuild() has to fill both in the same order.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const MainMenuSelector& item = m_buttons.at(i);
        // The closure holds its own copy of item, since the reference into m_buttons would not
        // survive a later rebuild.
        m_menuItems.at(i)->setModel(
            {item, color, isRunning(state), isTabBarItemActive(item, appState.activeMenu()),
             [this, item] { clickTabBarItem(m_environment.appState, item, m_params.onItemClick); }});
        followMenuNavigation(m_menuItems.at(i), state);
    }
    if (m_moreItem) {
        m_moreItem->setModel({MainMenuSelector::More(), color, false, appState.isMoreTabBarSelected(),
                              [this] { clickTabBarMore(m_environment.appState, m_overflow); }});
        followMenuNavigation(m_moreItem, state);
    }
}

void TabBarMenuContainer::rebuild(const QList<MainMenuSelector>& buttons, bool withMore)
{
    // Runs from a sync, never inside an entry's own click, so the old entries can go at once.
    qDeleteAll(m_menuItems);
    m_menuItems.clear();
    delete m_moreItem;
    // Cleared at once, because sync() tests this pointer to tell whether More exists.
    m_moreItem = nullptr;
    m_buttons = buttons;
    m_built = true;

    const auto add = [this](const MainMenuSelector& menu, int shortcutNumber) {
        auto* item = new TabBarItem(m_environment.animator, {.menu = menu}, this);
        mapIndexToKSCommandNumber(shortcutNumber, item, m_environment.appState);
        // An equal stretch for every button, More included, gives them equal shares of the width.
        m_row->addWidget(item, 1);
        return item;
    };
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // Shortcuts count from 1, so index 0 answers to 1 and index 4 to 5.
        TabBarItem* item = add(buttons.at(i), int(i) + 1);
        ui::newFocusable(item, false);
        m_menuItems << item;
    }
    if (withMore)
        m_moreItem = add(MainMenuSelector::More(), moreShortcutNumber);
}

void TabBarMenuContainer::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
