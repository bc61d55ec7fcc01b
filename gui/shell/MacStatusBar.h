#pragma once

#include "app/shell/MenubarTitleGenerator.h"
#include "app/shell/types/MacStatusBarUpdatable.h"
#include "gui/shell/MacProgressPie.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;

namespace kairu {

class CountdownTimer;
class FocusMenuItem;
class GetTodayTotalFocusSecond;
class HasMenubarSettings;
class LegacyHasActiveProject;
class MainMenu;
class MenuCommandResponder;
class StatusItemView;
struct SupportStruct;

// On Linux: the system tray's icon (a StatusNotifier item, else Qt's tray icon) and the window's menu bar.
// The app's tray item and its menu of the timer's commands, and the app's additions to the main menu. The
// session machine drives it: each tick redraws the pie and title, each new state retitles, swaps and enables
// the menu's items. Chosen items go to the application delegate.
class MacStatusBar final : public QObject, public MacStatusBarUpdatable
{
    Q_OBJECT

public:
    // The status menu's items by tag.
    enum Tag {
        pauseTag = 1,
        finishTag = 3,
        abandonTag = 4,
        startTag = 5,
        confirmAbandonTag = 6,
        breakTag = 7,
        fiveLessTag = 8,
        fiveMoreTag = 9,
        totalFocusTag = 10,
        repeatTag = 11
    };

    // The services and the main menu outlive the item; the view is its own.
    MacStatusBar(MenuCommandResponder& appDelegate, const HasMenubarSettings& appState,
                 const LegacyHasActiveProject& projectService, GetTodayTotalFocusSecond& dataController,
                 const CountdownTimer& countdownTimer, std::unique_ptr<StatusItemView> statusItem,
                 MainMenu& mainMenu, const QList<QList<SupportStruct>>& supportItems,
                 QObject* parent = nullptr);
    ~MacStatusBar() override;

    // Opens the menu where the item is, or closes it; where only the tray places menus, shows the window.
    void toggleMenu();

    // MacStatusBarUpdatable.
    void resetMenubar() override;
    void invalidateFocusItem(SessionState newState) override;
    void updateMenubarItems(SessionState newState) override;
    void updateMenuBarButton(double progress, const QString& title, SessionState newState) override;

    StatusItemView& statusItem() const { return *m_statusItem; }
    QMenu& statusMenu() const { return *m_statusMenu; }
    // The status menu's item with `tag` (the pause slot's current one); none when absent.
    QAction* item(int tag) const;
    QAction* confirmEndSessionStatusItem() const { return m_confirmEndSessionStatusItem; }
    FocusMenuItem& focusMenuItem() const { return *m_focusMenuItem; }
    // The main menu's additions with a keyboard equivalent, which must also work where the menu bar is
    // hidden.
    QList<QAction*> shortcutActions() const;

private:
    void constructMenu(MainMenu& mainMenu, const QList<QList<SupportStruct>>& supportItems);
    void constructCalendarAction(MainMenu& mainMenu);
    QAction* makeItem(const QString& key, void (MenuCommandResponder::*command)(), int tag, bool enabled);
    void retitle(int tag, const QString& key);

    MenuCommandResponder& m_appDelegate;
    MenubarTitleGenerator m_menubarTitleGenerator;
    MacProgressPie m_macProgressPie;
    std::unique_ptr<StatusItemView> m_statusItem;
    std::unique_ptr<QMenu> m_statusMenu;
    std::unique_ptr<FocusMenuItem> m_focusMenuItem;
    QAction* m_confirmEndSessionStatusItem = nullptr;
    QAction* m_pauseSessionItem = nullptr;
    QAction* m_unpauseSessionItem = nullptr;
    // Main-menu items, owned by the main menu.
    QList<QPointer<QAction>> m_shortcutActions;
    // What the item shows, so that only changes reach the tray.
    QImage m_shownPie;
    QString m_shownTitle;
};

} // namespace kairu
