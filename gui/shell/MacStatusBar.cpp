/*
 * Builds the tray menu and the extra main-menu items, passes their triggers to the command
 * responder, and keeps the tray in step with the session. The constructor makes both pause items
 * before constructMenu, which places one of them and ends with a refresh to idle. After that,
 * updateMenubarItems finds items by tag to set texts and enabled flags, while updateMenuBarButton
 * compares pie and title with what was last shown before it touches the view.
 */
#include "gui/shell/MacStatusBar.h"

#include "app/engine/SessionState.h"
#include "app/model/Localization.h"
#include "app/preferences/SupportStruct.h"
#include "app/shell/types/MenuCommandResponder.h"
#include "gui/shell/FocusMenuItem.h"
#include "gui/shell/KeyAwareAction.h"
#include "gui/shell/MainMenu.h"
#include "gui/shell/StatusItemView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace kairu {

namespace {

using Trigger = MenuCommandResponder::Trigger;

// The tray's copy of an item whose shortcut the main menu holds: the key is shown, but only the main menu's
// copy answers it (two live equal shortcuts would cancel each other).
void showShortcutOnly(QAction& action, const QKeySequence& keys)
{
    action.setShortcut(keys);
    action.setShortcutContext(Qt::WidgetShortcut);
    // Popup menus may leave shortcuts out, depending on the platform, so showing it is asked for
    // explicitly.
    action.setShortcutVisibleInContextMenu(true);
}

} // namespace

MacStatusBar::MacStatusBar(MenuCommandResponder& appDelegate, const HasMenubarSettings& appState,
                           const LegacyHasActiveProject& projectService,
                           GetTodayTotalFocusSecond& dataController, const CountdownTimer& countdownTimer,
                           std::unique_ptr<StatusItemView> statusItem, MainMenu& mainMenu,
                           const QList<QList<SupportStruct>>& supportItems, QObject* parent)
    : QObject(parent), m_appDelegate(appDelegate),
      m_menubarTitleGenerator(appState, projectService, countdownTimer, dataController),
      m_statusItem(std::move(statusItem)), m_statusMenu(std::make_unique<QMenu>())
{
    // Has to be the same drawing the view gets on the next line, at the ratio updateMenuBarButton
    // compares at; otherwise the first real change could be missed.
    m_shownPie = MacProgressPie::image(0, false, 2);
    m_statusItem->setImage(m_macProgressPie.drawProgressMenuBarButton(0, false));
    m_statusItem->setTitle(QString());
    m_statusItem->setLength(StatusItemView::imageOnlyLength);
    connect(m_statusItem.get(), &StatusItemView::activated, this, &MacStatusBar::toggleMenu);

    // Both pause items carry pauseTag, but only one is in the menu at a time, so item(pauseTag)
    // finds the one shown. The menu is the parent of both, so the one taken out lives on for the
    // next swap.
    m_pauseSessionItem = new QAction(localizedString(QStringLiteral("$pause_session")), m_statusMenu.get());
    m_pauseSessionItem->setData(int(pauseTag));
    m_pauseSessionItem->setEnabled(false);
    m_unpauseSessionItem =
        new QAction(localizedString(QStringLiteral("$unpause_session")), m_statusMenu.get());
    m_unpauseSessionItem->setData(int(pauseTag));
    for (QAction* slot : {m_pauseSessionItem, m_unpauseSessionItem})
        connect(slot, &QAction::triggered, this, [this] { m_appDelegate.togglePauseTimer(); });

    constructMenu(mainMenu, supportItems);
    constructCalendarAction(mainMenu);
}

// Members are destroyed in reverse order of declaration, so the menu goes before the view that was
// given it.
MacStatusBar::~MacStatusBar()
{
    // The view lets go of the menu before the menu goes.
    m_statusItem->setMenu(nullptr);
    m_focusMenuItem.reset();
}

// The item belongs to the status menu but is not added to it; the caller picks its place. A null
// `command` leaves it unconnected, as for abandon, which only opens its submenu. Tag 0 is for
// items that are not looked up later.
QAction* MacStatusBar::makeItem(const QString& key, void (MenuCommandResponder::*command)(), int tag,
                                bool enabled)
{
    auto* item = new QAction(localizedString(key), m_statusMenu.get());
    item->setData(tag);
    item->setEnabled(enabled);
    if (command)
        connect(item, &QAction::triggered, this, [this, command] { (m_appDelegate.*command)(); });
    return item;
}

void MacStatusBar::constructMenu(MainMenu& mainMenu, const QList<QList<SupportStruct>>& supportItems)
{
    using R = MenuCommandResponder;
    connect(mainMenu.settingsAction(), &QAction::triggered, this,
            [this] { m_appDelegate.openPreferences(); });

    // One sequence for both report items: the main menu's answers it, the tray's only shows it.
    const QKeySequence reportKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
    QMenu* window = mainMenu.windowMenu();
    window->addSeparator();
    QAction* showApp = window->addAction(localizedString(QStringLiteral("$show_kairu_app")));
    connect(showApp, &QAction::triggered, this, [this] { m_appDelegate.showFocusTimer(); });
    QAction* report = window->addAction(localizedString(QStringLiteral("$daily_report")));
    report->setShortcut(reportKeys);
    connect(report, &QAction::triggered, this, [this] { m_appDelegate.openAnalytics(); });
    m_shortcutActions << report;

    QMenu* help = mainMenu.helpMenu();
    for (const QList<SupportStruct>& group : supportItems) {
        for (const SupportStruct& entry : group) {
            QAction* link = help->addAction(localizedString(entry.title));
            // The responder gets the item's text as shown, after translation, not the entry.
            // Capturing `link` is fine because the connection ends with the action.
            connect(link, &QAction::triggered, this,
                    [this, link] { m_appDelegate.macOpenURL(link->text()); });
        }
        help->addSeparator();
    }

    QMenu& menu = *m_statusMenu;
    m_statusItem->setMenu(&menu);
    // For tags that have a flag in updateMenubarItems, the enabled argument lasts only until the
    // idle refresh below, which turns break on and repeat off.
    QAction* start = makeItem(QStringLiteral("$start_session"), &R::startSession, startTag, true);
    QAction* fiveLess = makeItem(QStringLiteral("-5"), &R::decrementBy5, fiveLessTag, false);
    QAction* fiveMore = makeItem(QStringLiteral("+5"), &R::incrementBy5, fiveMoreTag, false);
    QAction* takeBreak = makeItem(QStringLiteral("$take_a_break"), &R::startBreak, breakTag, false);
    QAction* finish = makeItem(QStringLiteral("$finish_session"), &R::stopWorking, finishTag, false);
    QAction* repeat = makeItem(QStringLiteral("$repeat_session"), &R::repeatSession, repeatTag, true);
    QAction* abandon = makeItem(QStringLiteral("$abandon_session"), nullptr, abandonTag, false);
    m_confirmEndSessionStatusItem =
        makeItem(QStringLiteral("$yes_abandon_session"), &R::abandonSession, confirmAbandonTag, true);
    // Abandoning takes a second choice: the command sits on the single item of this submenu.
    auto* confirmation = new QMenu(m_statusMenu.get());
    confirmation->addAction(m_confirmEndSessionStatusItem);
    abandon->setMenu(confirmation);
    QAction* showAgain = makeItem(QStringLiteral("$show_kairu_app"), &R::showFocusTimer, 0, true);
    QAction* trayReport = makeItem(QStringLiteral("$daily_report"), &R::openAnalytics, 0, true);
    showShortcutOnly(*trayReport, reportKeys);
    QAction* settings = makeItem(QStringLiteral("$preferences"), &R::openPreferences, 0, true);
    showShortcutOnly(*settings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Written as is: the one item that is not translated.
    auto* quit = new QAction(QStringLiteral("Quit"), m_statusMenu.get());
    connect(quit, &QAction::triggered, this, [this] { m_appDelegate.quitFocusTimer(); });

    menu.addAction(showAgain);
    menu.addSeparator();
    menu.addAction(start);
    menu.addSeparator();
    menu.addAction(m_pauseSessionItem);
    menu.addSeparator();
    menu.addActions({fiveLess, fiveMore});
    menu.addSeparator();
    menu.addActions({takeBreak, finish});
    menu.addSeparator();
    menu.addAction(repeat);
    menu.addSeparator();
    menu.addAction(abandon);
    menu.addSeparator();
    menu.addAction(trayReport);
    menu.addSeparator();
    menu.addActions({settings, quit});

    m_focusMenuItem = std::make_unique<FocusMenuItem>(
        menu, [this] { return m_menubarTitleGenerator.generateTotalFocusTime(); });
    // Comes last because it needs the tagged items in the menu and the focus item made.
    updateMenubarItems(SessionState::idle);
}

void MacStatusBar::constructCalendarAction(MainMenu& mainMenu)
{
    QMenu* view = mainMenu.viewMenu();
    QMenu* calendar = view->addMenu(localizedString(QStringLiteral("$calendar")));
    // Anything but a shortcut event, a trigger() from code included, is reported as the pointer.
    auto* bigger = new KeyAwareAction(localizedString(QStringLiteral("Bigger")), calendar);
    bigger->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus));
    connect(bigger, &KeyAwareAction::chosen, this, [this](bool byKey) {
        m_appDelegate.magnifyDailyCalendar(byKey ? Trigger::key : Trigger::pointer);
    });
    auto* smaller = new KeyAwareAction(localizedString(QStringLiteral("Smaller")), calendar);
    smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus));
    connect(smaller, &KeyAwareAction::chosen, this, [this](bool byKey) {
        m_appDelegate.demagnifyDailyCalendar(byKey ? Trigger::key : Trigger::pointer);
    });
    calendar->addActions({bigger, smaller});
    m_shortcutActions << bigger << smaller;
}

QList<QAction*> MacStatusBar::shortcutActions() const
{
    QList<QAction*> actions;
    // The main menu owns these actions; one it has destroyed reads as null here and is left out.
    for (const QPointer<QAction>& action : m_shortcutActions)
        if (action)
            actions << action;
    return actions;
}

// The loop sees only the menu's top level, so the confirm item in the abandon submenu is answered
// directly. An item without data reads as 0, which no Tag uses.
QAction* MacStatusBar::item(int tag) const
{
    if (tag == confirmAbandonTag)
        return m_confirmEndSessionStatusItem;
    for (QAction* action : m_statusMenu->actions())
        if (!action->isSeparator() && action->data().toInt() == tag)
            return action;
    return nullptr;
}

void MacStatusBar::toggleMenu()
{
    if (!m_statusItem->isAvailable())
        return;
    if (m_statusMenu->isVisible()) {
        m_statusMenu->close();
        return;
    }
    // popup() returns at once, so the activation handler does not wait for the menu to close.
    if (const auto position = m_statusItem->menuPosition())
        m_statusMenu->popup(*position);
    else
        m_appDelegate.showFocusTimer();
}

// Resets the button only, through the same comparisons as a tick; the menu's items need
// updateMenubarItems.
void MacStatusBar::resetMenubar()
{
    updateMenuBarButton(0, QString(), SessionState::idle);
}

void MacStatusBar::invalidateFocusItem(SessionState newState)
{
    // Null until constructMenu has made the item, and again once the destructor has reset it.
    if (!m_focusMenuItem)
        return;
    m_focusMenuItem->event(newState == SessionState::idle ? FocusMenuItem::Action::DismountItem
                                                          : FocusMenuItem::Action::UpdateItem);
}

void MacStatusBar::retitle(int tag, const QString& key)
{
    if (QAction* action = item(tag))
        action->setText(localizedString(key));
}

// Each call starts from the session titles, which undoes a break's wording, and sets the break
// titles at the end if they apply. The pause swap must come before the flags, so that they land on
// the item now in the menu.
void MacStatusBar::updateMenubarItems(SessionState newState)
{
    retitle(finishTag, QStringLiteral("$finish_session"));
    retitle(abandonTag, QStringLiteral("$abandon_session"));
    retitle(confirmAbandonTag, QStringLiteral("$yes_abandon_session"));

    // The pause slot keeps its place; only its item changes.
    if (QAction* slot = item(pauseTag)) {
        QAction* wanted =
            newState == SessionState::session_paused ? m_unpauseSessionItem : m_pauseSessionItem;
        if (slot != wanted) {
            const QList<QAction*> actions = m_statusMenu->actions();
            const qsizetype at = actions.indexOf(slot);
            // The neighbour is looked up while `slot` is still in the list; a null `before` makes
            // insertAction append.
            QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
            m_statusMenu->removeAction(slot);
            m_statusMenu->insertAction(before, wanted);
        }
    }

    invalidateFocusItem(newState);

    // Enabled by state: start, pause, finish, abandon, break, -5, +5, repeat; 'T' on, 'F' off, ' ' as it was.
    using S = SessionState;
    // Position i here goes with character i of each flags string, and the loop below counts to the
    // same 8, so a new tag needs a place in all of them.
    static constexpr int tags[] = {startTag, pauseTag,    finishTag,   abandonTag,
                                   breakTag, fiveLessTag, fiveMoreTag, repeatTag};
    const char* flags = "        ";
    switch (newState) {
    case S::idle:
        // Start and break go on, the rest off, except pause, which keeps what it had: at startup,
        // disabled from the constructor.
        flags = "T FFTFFF";
        break;
    case S::breathe:
        // Six items keep their flags, so the result depends on the state before: coming from idle,
        // break stays on and finish stays off.
        flags = "F  T    ";
        break;
    case S::session:
    case S::session_paused:
        // Paused differs from running only by the item swapped into the pause slot above.
        flags = "FTTTTTTF";
        break;
    case S::session_end:
        flags = "FTTTTTTT";
        break;
    case S::rest:
    case S::rest_end:
        // Start is on, so a session can begin during a break; pause, break and repeat are off.
        flags = "TFTTFTTF";
        break;
    case S::onboarding:
    case S::session_reflect:
    case S::onboarding_notification:
    case S::onboarding_reminder:
        // Items without a flag, such as settings, the report and Quit, stay enabled.
        flags = "FFFFFFFF";
        break;
    }
    for (int i = 0; i < 8; ++i)
        if (QAction* action = item(tags[i]); action && flags[i] != ' ')
            action->setEnabled(flags[i] == 'T');

    if (newState == S::rest || newState == S::rest_end) {
        retitle(finishTag, QStringLiteral("$finish_break"));
        retitle(abandonTag, QStringLiteral("$abandon_break"));
        retitle(confirmAbandonTag, QStringLiteral("$yes_abandon_rest"));
    }
}

void MacStatusBar::updateMenuBarButton(double progress, const QString& title, SessionState newState)
{
    const bool dimmed = restPossibleStates().contains(newState);
    // Each tick asks; the tray hears only of a pie that looks different.
    QImage pie = MacProgressPie::image(progress, dimmed, 2);
    // In a 25-minute countdown one second moves the wedge by 360 / 1500 = 0.24 degrees, about 0.06
    // pixel at the 14-pixel rim, so neighbouring ticks can give equal images.
    if (pie != m_shownPie) {
        m_shownPie = std::move(pie);
        m_statusItem->setImage(m_macProgressPie.drawProgressMenuBarButton(progress, dimmed));
    }
    const QString text = m_menubarTitleGenerator.generateMenubarTitleByState(title, newState);
    if (text != m_shownTitle) {
        m_shownTitle = text;
        m_statusItem->setTitle(text);
        // The length depends only on whether there is text, so it is set only when the title
        // changes.
        m_statusItem->setLength(text.isEmpty() ? std::optional(StatusItemView::imageOnlyLength)
                                               : std::nullopt);
    }
}

} // namespace kairu
