/*
 * Hands each view builder a function that makes its page when the page is asked for, so nothing is
 * constructed during registration. A builder takes its services, animator, scheduler or clock from
 * the context it is called with, and parents the new view to the widget it is given. The few
 * things the context does not supply come from the deps argument, which is gone once registration
 * returns; the functions therefore keep copies of its callbacks and a reference to the push token
 * store.
 */
#include "gui/preferences/PreferencesViews.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/KairuTokenService.h"
#include "app/account/TokenStore.h"
#include "app/design/AppTheme.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/MainWindowObserver.h"
#include "app/notify/NotificationManager.h"
#include "app/preferences/LanguageContributor.h"
#include "app/preferences/ProfileListModel.h"
#include "app/preferences/PushNotificationService.h"
#include "app/preferences/SupportStruct.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryServiceable.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/preferences/ProjectTagItemWithKeyboardShortcut.h"
#include "gui/preferences/SettingDisplayView.h"
#include "gui/preferences/SettingGeneralView.h"
#include "gui/preferences/SettingLanguageView.h"
#include "gui/preferences/SettingNotificationView.h"
#include "gui/preferences/SettingProfileView.h"
#include "gui/preferences/SettingWindow.h"
#include "gui/preferences/SettingsMenubarView.h"
#include "gui/preferences/SupportListView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/autostart/LoginItem.h"

#include <QProcess>

namespace kairu {

void registerPreferencesViews(ViewBuilders& builders, PreferencesViewDeps deps)
{
    // The inner braces follow the member order of EditProjectServices, so a member added or moved
    // there has to be matched here. The second group passes on what the request asked for: the
    // action, the multi-action and the initial selection.
    builders.projectList.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const SheetType::ProjectList& request) {
            const ViewServices& services = context.services();
            return new ProjectListView(
                {services.projectService,
                 services.eventControllerRepository,
                 {services.eventControllerRepository, services.sessionTaskQueryService, services.instr,
                  services.toastQueue, services.appState, services.appTheme, context.animator()},
                 context.scheduler()},
                {request.action, request.multiAction, request.initialSelection}, parent);
        });
    // The arguments go through unchanged; only the app state and the animator are added here.
    builders.projectTagItemWithKeyboardShortcut.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const ProjectTagItemWithKeyboardShortcutArgs& args) {
            return new ProjectTagItemWithKeyboardShortcut(context.services().appState, context.animator(),
                                                          args, parent);
        });
    builders.settingDisplay.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingDisplayView(context.animator(), services.appTheme, services.appState,
                                      services.instr, parent);
    });
    // The support entries are fetched anew for each page built.
    builders.settingSupport.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new SupportListView(context.animator(), supportItems(), parent);
    });
    // The desktop's settings program is looked for each time the page opens: it may have been installed
    // since.
    builders.settingLanguage.registerBuilder([](const ViewContext& context, QWidget* parent) {
        // The command is a program followed by its arguments: a list of "prog", "a", "b" starts
        // prog with a and b. The callback must be given a non-empty list, since first() has no
        // element to return otherwise. The program is started detached, so it keeps running after
        // this application quits.
        return new SettingLanguageView(
            {context.animator(),
             NotificationManager::installedSettingsCommand(NotificationManager::SettingsPage::region),
             [](const QStringList& command) { QProcess::startDetached(command.first(), command.mid(1)); },
             translationSiteUrl(), languageContributors()},
            parent);
    });
    builders.settingGeneral.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingGeneralView({context.animator(), services.appTheme, services.appState,
                                       services.sessionMachine, services.instr, services.toastQueue,
                                       services.loginItem},
                                      parent);
    });
    // Without a tray the taskbar entry is the only way back to the window: it cannot be switched off.
    builders.settingMenubar.registerBuilder(
        [hasTray = deps.hasTray, followTray = deps.followTray](const ViewContext& context, QWidget* parent) {
            const ViewServices& services = context.services();
            // The tray is asked about now, when the page is built, not at registration, so the
            // page starts from the current state. Later changes reach it through the callback
            // below.
            auto* page = new SettingsMenubarView(context.animator(), services.appTheme, services.appState,
                                                 hasTray(), parent);
            // The page is passed as the receiver as well as captured: the callback holds a bare
            // pointer, and it is the receiver's lifetime that ends the calls once the page is
            // destroyed.
            followTray(page, [page](bool hasTray) { page->setHasTray(hasTray); });
            return page;
        });
    // The capture binds to the store itself and not to the deps parameter, so it stays valid after
    // registration as long as the store lives. The store must outlive the builders.
    builders.settingNotification.registerBuilder([&pushTokenStore = deps.pushTokenStore](
                                                     const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        // Taken out of the services so that the factory below captures the network manager alone
        // and does not depend on the context, which is only passed in for this call.
        KairuNetworkManager& client = services.kairuNetworkManager;
        return new SettingNotificationView(
            {context.animator(), services.appTheme, services.appState, services.authMachineService,
             services.notificationManager, pushTokenStore, context.clock(),
             &NotificationManager::openOSSystemPreference},
            [&client] {
                // Each call makes a new push service with a token service of its own; both work
                // through the one shared network manager.
                return std::make_unique<PushNotificationService>(std::make_shared<KairuTokenService>(client));
            },
            parent);
    });
    builders.settingProfile.registerBuilder([](const ViewContext& context, QWidget* parent,
                                               const QStringList& examples) {
        const ViewServices& services = context.services();
        // Every profile page gets a list model of its own, handed over by unique_ptr, so two
        // openings share no model object. What they do share are the services behind it, such as
        // the settings container and the toast queue.
        return new SettingProfileView(
            {context.animator(), services.appTheme, services.appState, services.mainWindowObserver},
            std::make_unique<ProfileListModel>(
                ProfileListModel::Services{services.settingModelContainer, services.eventControllerRepository,
                                           services.appState, services.toastQueue}),
            examples, parent);
    });
    // The window page needs nothing beyond the context, so its function captures nothing.
    builders.settingWindow.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingWindow(context.animator(), services.appTheme, services.appState, services.instr,
                                 parent);
    });
}

} // namespace kairu
