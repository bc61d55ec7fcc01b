/*
 * Decides which screen, sheet and popup the app shows, and publishes every change as a signal.
 * Menu changes requested from outside first pass through the dismiss-sheet guard, which may run,
 * delay or drop them; the step then stores the menu, signals it and lets applyActiveMenu bring the
 * rest of the state in line. The active menu and the settings page are kept in step from both
 * sides, so setSettingMenu and applyActiveMenu call each other and rely on the members being
 * assigned first to stop. The setters store before they emit, so a slot reading the state back
 * sees the new value.
 */
#include "app/settings/appstate/AppState.h"

#include "app/analytics/types/AnalyticsDateSelectable.h"
#include "app/automation/types/UserActivityPaginator.h"
#include "app/shell/types/MainActorResettable.h"
#include "app/shell/types/SessionWindowManagable.h"

#include <QPointer>

namespace kairu {

// Closing the outer sheet does not touch m_nestedSheet; dismissSheet is the way to close the two
// in order.
void AppState::setSheet(const std::optional<SheetType>& value)
{
    m_sheet = value;
    Q_EMIT sheetChanged(m_sheet);
    // A closed sheet gives the keyboard shortcuts back.
    if (!m_sheet)
        setTemporarilyDisableKeyboardShortcut(false);
}

void AppState::setNestedSheet(const std::optional<SheetType>& value)
{
    m_nestedSheet = value;
    Q_EMIT nestedSheetChanged(m_nestedSheet);
    if (!m_nestedSheet)
        setTemporarilyDisableKeyboardShortcut(false);
}

void AppState::navigateToSheet(const SheetType& sheet)
{
    // At most two sheets stack; a further one replaces the nested sheet.
    if (!m_sheet)
        setSheet(sheet);
    else
        setNestedSheet(sheet);
}

// Closes the top sheet first: with two open, one call closes the nested sheet and a second closes
// the outer one. With none open it still emits sheetChanged and releases the keyboard shortcuts.
void AppState::dismissSheet()
{
    if (m_nestedSheet)
        setNestedSheet(std::nullopt);
    else
        setSheet(std::nullopt);
}

// A main popup is shown as a sheet, so it obeys the same two-level stacking and leaves
// m_mainModalType alone.
void AppState::setMainPopUp(const MainModalType& type)
{
    navigateToSheet(SheetType::temporaryPopUp(type));
}

// Closes whichever sheet is on top, without checking that it is a popup.
void AppState::clearMainPopUp()
{
    dismissSheet();
}

// Uses m_modalType, apart from the sheet stack, so it can be set and cleared without closing a
// sheet.
void AppState::setViewSpecificPopup(const ViewSpecificPopupType& type)
{
    setModalType(type);
}

void AppState::clearViewSpecificPopup()
{
    setModalType(std::nullopt);
}

// The guard receives the navigation step as a callable and decides when it runs; if it never calls
// the step, the menu stays as it was. It must be callable, because the navigation methods invoke
// it without a check.
void AppState::setDismissSheetGuard(DismissSheetGuard guard)
{
    m_dismissSheetGuard = std::move(guard);
}

// Restores the pass-through guard, which runs each step at once.
void AppState::resetDismissSheetGuard()
{
    m_dismissSheetGuard = [](std::function<void()> navigate) { navigate(); };
}

// May be null: applyActiveMenu then skips the date range.
void AppState::setAnalyticsDateSelector(std::shared_ptr<AnalyticsDateSelectable> selector)
{
    m_analyticsDateSelector = std::move(selector);
}

void AppState::navigateToActiveMenu(const MainMenuSelector& menu)
{
    // Choosing the current menu again ends here, before the guard is consulted and without
    // resetting undo or pagination.
    if (menu == m_activeMenu)
        return;
    // A guard may run the step later, when this object may be gone.
    m_dismissSheetGuard([self = QPointer<AppState>(this), menu] {
        if (!self)
            return;
        // Must be assigned before applyActiveMenu. Going to settings page B while m_settingMenu is
        // A makes applyActiveMenu call setSettingMenu(B), which returns early only because
        // m_activeMenu already names B; otherwise the menu would be signalled and applied a second
        // time.
        self->m_activeMenu = menu;
        Q_EMIT self->activeMenuChanged(self->m_activeMenu);
        self->applyActiveMenu(menu);
    });
}

void AppState::navigateToSettingMenu(const std::optional<PreferenceMenu>& menu)
{
    // Settings pages pass the same guard as the main menu. Unlike navigateToActiveMenu, the same
    // page is not filtered out, so settingMenuChanged is emitted again.
    m_dismissSheetGuard([self = QPointer<AppState>(this), menu] {
        if (self)
            self->setSettingMenu(menu);
    });
}

// Runs after m_activeMenu has been set and does not ask the guard. The undo resettable, the
// paginator and, for settings, the session window manager are used without null checks, so they
// must be in place before the first navigation.
void AppState::applyActiveMenu(const MainMenuSelector& menu)
{
    m_undoResettable->reset();
    m_userActivityPaginator->setPagination(menu);
    setTemporarilyDisableKeyboardShortcut(false);
    setRunningTimerPopupType(std::nullopt);
    if (menu.kind() == MainMenuSelector::Kind::Settings) {
        // Saved on each pass through a settings menu, so switching from one settings page to
        // another saves the frame again.
        m_sessionWindowManager->saveStandardWindowFrame();
        // The comparison ends the mutual calls: when setSettingMenu started the change,
        // m_settingMenu already equals the menu's page and it is not called back.
        if (m_settingMenu != menu.preferenceMenu())
            setSettingMenu(menu.preferenceMenu());
    }
    // The selector is touched only when the menu carries a range that differs from the selected
    // one; an analytics menu without a range keeps the current selection.
    if (menu.kind() == MainMenuSelector::Kind::Analytics && menu.analyticsDateRange() &&
        m_analyticsDateSelector &&
        m_analyticsDateSelector->selectedAnalyticsDateRange() != *menu.analyticsDateRange())
        m_analyticsDateSelector->setAnalyticsDateRange(*menu.analyticsDateRange());
}

// Skips the guard, so outside callers go through navigateToSettingMenu. Called from another
// screen, it switches the active menu to settings and applies it; called for the page already
// active, it stops after the first signal.
void AppState::setSettingMenu(const std::optional<PreferenceMenu>& value)
{
    m_settingMenu = value;
    Q_EMIT settingMenuChanged(m_settingMenu);
    // Choosing a page shows the settings screen with that page.
    if (m_activeMenu.kind() == MainMenuSelector::Kind::Settings &&
        m_activeMenu.preferenceMenu() == m_settingMenu)
        return;
    m_activeMenu = MainMenuSelector::Settings(m_settingMenu);
    Q_EMIT activeMenuChanged(m_activeMenu);
    applyActiveMenu(m_activeMenu);
}

// True when the active menu is among m_tabBarItemSelectors. Entries are compared by short string,
// so menus that share one count as the same; a missing or empty list gives false.
bool AppState::isMoreTabBarSelected() const
{
    if (!m_tabBarItemSelectors)
        return false;
    const QString active = m_activeMenu.shortString();
    return std::any_of(m_tabBarItemSelectors->cbegin(), m_tabBarItemSelectors->cend(),
                       [&](const MainMenuSelector& item) { return item.shortString() == active; });
}

// Like the setters below, this emits even when the value is unchanged, so a directly connected
// slot that sets the same property again without a check would recurse.
void AppState::setMainModalType(const std::optional<kairu::MainModalType>& value)
{
    m_mainModalType = value;
    Q_EMIT mainModalTypeChanged(m_mainModalType);
}

void AppState::setRunningTimerPopupType(const std::optional<kairu::RunningTimerPopupType>& value)
{
    m_runningTimerPopupType = value;
    Q_EMIT runningTimerPopupTypeChanged(m_runningTimerPopupType);
}

void AppState::setModalType(const std::optional<kairu::ViewSpecificPopupType>& value)
{
    m_modalType = value;
    Q_EMIT modalTypeChanged(m_modalType);
}

void AppState::setShownTutorialItem(const std::optional<kairu::TutorialItemKey>& value)
{
    m_shownTutorialItem = value;
    Q_EMIT shownTutorialItemChanged(m_shownTutorialItem);
}

void AppState::setDoublePaneWorking(const kairu::MainMenuSelector& value)
{
    m_doublePaneWorking = value;
    Q_EMIT doublePaneWorkingChanged(m_doublePaneWorking);
}

void AppState::setSessionContextModel(const std::optional<kairu::SessionContextMenuModel>& value)
{
    m_sessionContextModel = value;
    Q_EMIT sessionContextModelChanged(m_sessionContextModel);
}

void AppState::setCalendarContextModel(const std::optional<kairu::CalendarContextMenuModel>& value)
{
    m_calendarContextModel = value;
    Q_EMIT calendarContextModelChanged(m_calendarContextModel);
}

void AppState::setShowFloatingContext(bool value)
{
    m_showFloatingContext = value;
    Q_EMIT showFloatingContextChanged(m_showFloatingContext);
}

void AppState::setExportDataParams(const std::optional<kairu::ExportDataParameter>& value)
{
    m_exportDataParams = value;
    Q_EMIT exportDataParamsChanged(m_exportDataParams);
}

void AppState::setConfirmDeleteSession(bool value)
{
    m_confirmDeleteSession = value;
    Q_EMIT confirmDeleteSessionChanged(m_confirmDeleteSession);
}

// A plain flag, not a count: a single false gives the shortcuts back, however many callers had
// asked to disable them.
void AppState::setTemporarilyDisableKeyboardShortcut(bool value)
{
    m_temporarilyDisableKeyboardShortcut = value;
    Q_EMIT temporarilyDisableKeyboardShortcutChanged(m_temporarilyDisableKeyboardShortcut);
}

void AppState::setAnyOverlayViewisShown(bool value)
{
    m_anyOverlayViewisShown = value;
    Q_EMIT anyOverlayViewisShownChanged(m_anyOverlayViewisShown);
}

void AppState::setAlert(const std::optional<kairu::AlertType>& value)
{
    m_alert = value;
    Q_EMIT alertChanged(m_alert);
}

void AppState::setShowTaskSuggestionInput(bool value)
{
    m_showTaskSuggestionInput = value;
    Q_EMIT showTaskSuggestionInputChanged(m_showTaskSuggestionInput);
}

void AppState::setIsUpdateAvailable(bool value)
{
    m_isUpdateAvailable = value;
    Q_EMIT isUpdateAvailableChanged(m_isUpdateAvailable);
}

void AppState::setTabBarItemSelectors(const std::optional<QList<kairu::MainMenuSelector>>& value)
{
    m_tabBarItemSelectors = value;
    Q_EMIT tabBarItemSelectorsChanged(m_tabBarItemSelectors);
}

void AppState::setShowFloatingTabBarItems(bool value)
{
    m_showFloatingTabBarItems = value;
    Q_EMIT showFloatingTabBarItemsChanged(m_showFloatingTabBarItems);
}

void AppState::setRebuildingData(bool value)
{
    m_rebuildingData = value;
    Q_EMIT rebuildingDataChanged(m_rebuildingData);
}

void AppState::setIsMenuDragging(bool value)
{
    m_isMenuDragging = value;
    Q_EMIT isMenuDraggingChanged(m_isMenuDragging);
}

} // namespace kairu
