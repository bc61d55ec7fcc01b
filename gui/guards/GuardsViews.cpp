#include "gui/guards/GuardsViews.h"
#include "Environment/AppConstant.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/design/AppTheme.h"
#include "app/design/types/ToastQueue.h"
#include "app/growth/types/Instrumentable.h"
#include "app/guards/KairuSlackService.h"
#include "app/guards/SettingSlackBlockerViewModel.h"
#include "app/guards/SettingWindowTrackerModel.h"
#include "app/guards/SlackAuthCompletion.h"
#include "app/guards/WebsiteBlocker.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/guards/types/SlackLoadListener.h"
#include "app/model/LinkOpener.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/sync/Reachable.h"
#include "gui/guards/SessionAppBlockerView.h"
#include "gui/guards/SettingSlackBlockerView.h"
#include "gui/guards/SettingWebBlockerView.h"
#include "gui/guards/SettingWindowTracker.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/ui/Sync.h"

namespace kairu {

void registerGuardsViews(ViewBuilders& builders, GuardsViewDeps deps)
{
    // A new page, and so a new composed rule with the active category, each time the page is opened.
    builders.settingWindowTracker.registerBuilder(
        [workspace = deps.workspace](const ViewContext& context, QWidget* parent) {
            const ViewServices& services = context.services();
            ProjectService& projects = services.projectService;
            auto model = std::make_unique<SettingWindowTrackerModel>(SettingWindowTrackerModel::Services{
                services.appState, projects, [&projects] { return projects.activeProject(); },
                services.toastQueue, services.instr});
            return new SettingWindowTracker(
                context,
                {context.animator(), services.appTheme, context.scheduler(), services.appState,
                 [workspace] { return workspace ? workspace->unavailableReason() : QString(); }},
                std::move(model), parent);
        });
    // The profile editor's website page, over the editor's working copy of the profile.
    builders.settingWebBlocker.registerBuilder(
        [websiteBlocker = &deps.websiteBlocker](const ViewContext& context, QWidget* parent,
                                                const ProfileDetailViewParams& params) {
            return new SettingWebBlockerView(
                {context.animator(), context.services().appTheme, context.scheduler(), websiteBlocker},
                params, parent);
        });
    // The profile editor's app-blocker page, over the editor's working copy of the profile: the installed
    // applications as last read, and why blocking cannot work on this desktop when the window list is
    // missing.
    builders.sessionAppBlocker.registerBuilder(
        [catalog = deps.applicationCatalog, workspace = deps.workspace](
            const ViewContext& context, QWidget* parent, const ProfileDetailViewParams& params) {
            auto* page = new SessionAppBlockerView(
                {context.animator(), context.services().appTheme,
                 [catalog]() -> std::shared_ptr<const DesktopApplications> {
                     return catalog ? catalog->applications() : nullptr;
                 },
                 AppConstant::bundleIdentifier(),
                 [workspace] { return workspace ? workspace->unavailableReason() : QString(); }},
                params, parent);
            // Opened before the first reading finished, or an application installed meanwhile: the rows
            // take their names from the new reading.
            if (catalog)
                QObject::connect(catalog.get(), &DesktopApplicationCatalog::loaded, page,
                                 [page] { ui::scheduleSync(page); });
            return page;
        });
    // A new page, and so a new model, each time the page is opened.
    builders.settingSlackBlocker.registerBuilder([slackService = &deps.slackService,
                                                  slackCallback = &deps.slackCallback](
                                                     const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new SettingSlackBlockerView(
            {context.animator(), services.appTheme, services.appState, services.authMachineService,
             services.instr, services.kairuNetworkManager.baseURL(), [](const QString& url) { openURL(url); },
             [slackCallback] { slackCallback->registrationOpened(); }},
            [slackService, &services] {
                return std::make_unique<SettingSlackBlockerViewModel>(SettingSlackBlockerViewModel::Services{
                    *slackService, services.reachable, SlackLoadListener::shared(), services.toastQueue});
            },
            parent);
    });
}

} // namespace kairu
