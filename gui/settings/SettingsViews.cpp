/*
 * Connects requests for settings screens with the widgets that show them. Each builder captures
 * nothing and draws on the view context, the parent and, for the profile editor, the request it is
 * called with, so registering creates no widget.
 */
#include "gui/settings/SettingsViews.h"
#include "app/design/AppTheme.h"
#include "app/main/MainWindowObserver.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/GlobalShortcutSettings.h"
#include "gui/settings/SettingDeveloperModeView.h"
#include "gui/settings/SettingKeyboardShortcutView.h"
#include "gui/settings/SettingProfileDetailView.h"
#include "gui/settings/SettingView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

// Call this before the first of these four views is requested, since it is what fills their
// entries in the builders.
void registerSettingsViews(ViewBuilders& builders)
{
    builders.settings.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SettingView(context, context.services().mainWindowObserver, parent);
    });
    // This page is given just the animator, theme and shortcut settings rather than the whole
    // context.
    builders.settingKeyboardShortcut.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingKeyboardShortcutView(context.animator(), services.appTheme,
                                               services.globalShortcutSettings, parent);
    });
    builders.settingDeveloperMode.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SettingDeveloperModeView(context, parent);
    });
    // A request naming no profile edits the default one.
    builders.profileDetail.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::ProfileDetail& request) {
            const ViewServices& services = context.services();
            // The request's profile is dereferenced only after the check that it is set.
            const Profile& profile =
                request.profile ? *request.profile : services.settingModelContainer.defaultProfile();
            // The initial menu is passed on even when unset, which leaves the choice of first page
            // to the sheet.
            return new SettingProfileDetailView(context, services.mainWindowObserver, profile,
                                                request.initialMenu, parent);
        });
}

} // namespace kairu
