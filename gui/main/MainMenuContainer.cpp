/*
 * Lays out a vertical strip of navigation entries with a settings entry pinned beneath them, and
 * paints the card behind. The constructor builds the fixed parts once and runs the first sync
 * directly; later signals from the app state, theme and session store only schedule another. A
 * sync recomputes the destination list, recreates the entry widgets when it differs, then pushes
 * fresh models into them. A click goes out through the app state and comes back as a scheduled
 * sync that updates the active flags.
 */
#include "gui/main/MainMenuContainer.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/main/SideMenu.h"
#include "app/main/TabBarMenu.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/main/MainMenuItem.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kairu {

MainMenuContainer::MainMenuContainer(const MenuEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_column(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The gap belongs to the widget: 48 + 5 makes it 53 wide, and the layout's left margin takes
    // the 5 back, leaving entries the 48-point column.
    setFixedWidth(int(width + PADDING_FROM_WINDOW_SIDE));
    m_column->setSpacing(0);
    m_column->setContentsMargins(int(PADDING_FROM_WINDOW_SIDE), int(firstEntryTop), 0,
                                 int(settingsBottom + PADDING_FROM_WINDOW_SIDE));
    // The stretch holds the settings slot at the bottom; rebuild() inserts its entries from index
    // 0, ahead of it.
    m_column->addStretch(1);

    // The settings entry with its Ctrl+comma button laid over it, centred.
    auto* settingSlot = new QWidget(this);
    auto* stack = new QGridLayout(settingSlot);
    stack->setContentsMargins(0, 0, 0, 0);
    m_settingItem = new MainMenuItem(m_environment.animator, {}, settingSlot);
    ui::newFocusable(m_settingItem, false);
    stack->addWidget(m_settingItem, 0, 0);
    m_settingShortcut = new QPushButton(localizedString(QStringLiteral("$preferences")), settingSlot);
    // Never seen, so its text may not widen the rail.
    m_settingShortcut->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    stack->addWidget(m_settingShortcut, 0, 0, Qt::AlignCenter);
    connect(m_settingShortcut, &QPushButton::clicked, this,
            [this] { m_environment.appState.navigateToActiveMenu(settingsDestination()); });
    applyKS(KSModifier::KSCommandComma, m_settingShortcut, m_environment.appState);
    m_column->addWidget(settingSlot);

    // Deferred because a click on an entry can raise activeMenuChanged while that entry is still
    // handling it, and a sync may delete the entry.
    const auto later = [this] { ui::scheduleSync(this); };
    ui::onSync(this, [this] { sync(); });
    AppState& appState = m_environment.appState;
    connect(&appState, &AppState::activeMenuChanged, this, later);
    connect(&appState, &AppState::completedAllTutorials2Changed, this, later);
    connect(&m_environment.appTheme, &AppTheme::activeColorChanged, this, later);
    connect(&m_environment.store, &SessionMachineObservable::stateChanged, this, later);
    sync();
}

QRectF MainMenuContainer::railRect() const
{
    // At a height of 600 the rail spans x 5 to 53 and y 0 to 595.
    return QRectF(PADDING_FROM_WINDOW_SIDE, 0, width, height() - PADDING_FROM_WINDOW_SIDE);
}

MainMenuSelector MainMenuContainer::settingsDestination() const
{
    return settingsMenuDestination();
}

void MainMenuContainer::sync()
{
    const AppState& appState = m_environment.appState;
    const QList<MainMenuSelector> items = sideMenuItems(appState.completedAllTutorials2());
    if (!m_built || items != m_items)
        rebuild(items);

    const SessionState state = m_environment.store.state();
    const ui::NamedColor color = m_environment.appTheme.activeColor();
    // rebuild() fills m_items and m_menuItems in the same order, so one index serves both.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const MainMenuSelector& item = m_items.at(i);
        // The lambda copies the destination, so a click does not depend on m_items, which
        // rebuild() replaces.
        m_menuItems.at(i)->setModel({item, color, isRunning(state),
                                     isSideMenuItemActive(item, appState.activeMenu()),
                                     [this, item] { m_environment.appState.navigateToActiveMenu(item); }});
        followMenuNavigation(m_menuItems.at(i), state);
    }
    // The running flag is fixed at false, which keeps settings reachable during a session.
    m_settingItem->setModel({settingsDestination(), color, false,
                             isSideMenuSettingsActive(appState.activeMenu()),
                             [this] { m_environment.appState.navigateToActiveMenu(settingsDestination()); }});
}

void MainMenuContainer::rebuild(const QList<MainMenuSelector>& items)
{
    // Runs from a sync, never inside an entry's own click, so the old entries can go at once.
    qDeleteAll(m_menuItems);
    // Deleting a widget also takes it out of the layout, so the stretch is back at index 0 before
    // the inserts below.
    m_menuItems.clear();
    m_items = items;
    m_built = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* item = new MainMenuItem(m_environment.animator, {.menu = items.at(i)}, this);
        mapIndexToKSCommandNumber(int(i) + 1, item, m_environment.appState);
        ui::newFocusable(item, false);
        m_column->insertWidget(int(i), item);
        m_menuItems << item;
    }
}

void MainMenuContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rail = railRect();
    // The card inset by a point leaves a one-point ring of the border colour.
    ui::fillRoundedRect(painter, rail, borderRadius, ui::color(DSBorder(), this));
    ui::fillRoundedRect(painter, rail.adjusted(1, 1, -1, -1), cardRadius, ui::color(DSCard(), this));
}

} // namespace kairu
