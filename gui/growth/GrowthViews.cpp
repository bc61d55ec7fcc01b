/*
 * Connects the growth pages to the shell by registering one builder function for each.
 * Registration creates no page: a builder runs when it is called, takes what it needs from the
 * context passed to it, and returns a new widget under the given parent. The onboarding steps also
 * receive a callback, which they take over. The lambdas registered here capture nothing, so they
 * hold no state between pages.
 */
#include "gui/growth/GrowthViews.h"
#include "app/account/AuthMachineService.h"
#include "app/design/AppTheme.h"
#include "app/design/PhoneAppURL.h"
#include "app/growth/ExperimentManager.h"
#include "app/growth/ExperimentManagerViewModel.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/FeatureFlagManagerViewModel.h"
#include "app/growth/TutorialViewModel.h"
#include "app/growth/types/Instrumentable.h"
#include "app/notify/NotificationManager.h"
#include "app/settings/appstate/AppState.h"
#include "gui/growth/ExperimentManagerView.h"
#include "gui/growth/FeatureFlagManagerView.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/OnboardingViewContainer.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/growth/TutorialView.h"
#include "gui/growth/UserView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

void registerGrowthViews(ViewBuilders& builders)
{
    builders.iOSDownloadView.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new ShowiOSDownloadView(context.animator(), context.services().appState, phoneAppURL(),
                                       parent);
    });
    builders.onboardingNotification.registerBuilder(
        [](const ViewContext& context, QWidget* parent, std::function<void()> onNext) {
            const ViewServices& services = context.services();
            // The status lambda below captures this reference by reference, which binds it to the
            // manager itself and not to the local name. It stays valid after the builder returns,
            // but the manager must outlive the view.
            NotificationManager& notifications = services.notificationManager;
            return new OnboardingNotificationView(
                context.animator(), services.appTheme,
                {.permission = notifications,
                 .authorizationStatus = [&notifications] { return notifications.authorizationStatus(); },
                 .alerts = services.appState,
                 .auth = services.authMachineService,
                 .instr = services.instr,
                 .openSettings = &NotificationManager::openOSSystemPreference},
                std::move(onNext), parent);
        });
    builders.onboardingReminder.registerBuilder(
        [](const ViewContext& context, QWidget* parent, std::function<void()> onNext) {
            const ViewServices& services = context.services();
            // The clock comes from the context itself, the other dependencies from its services.
            return new OnboardingReminderView(context.animator(), services.appTheme,
                                              {.appState = services.appState,
                                               .auth = services.authMachineService,
                                               .instr = services.instr,
                                               .clock = context.clock()},
                                              true, std::move(onNext), parent);
        });
    builders.onboardingSurvey.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new OnboardingViewContainer(context, parent);
    });
    builders.tutorial.registerBuilder([](const ViewContext& context, QWidget* parent) {
        // The tutorial's model belongs to the services and is handed in, so pages built from the
        // same services work on the same model. The two editors below differ in this.
        return new TutorialView(context, context.services().tutorialViewModel, parent);
    });
    // The user page holds the account view.
    builders.account.registerBuilder(
        [](const ViewContext& context, QWidget* parent) { return new UserView(context, parent); });
    // Builds a new model for every page. The view becomes its parent, so the model goes when the
    // page is deleted and must not be kept elsewhere.
    builders.featureFlagManager.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new FeatureFlagManagerView(
            new FeatureFlagManagerViewModel(FeatureFlagManager::featureFlagRepository()), context.animator(),
            parent);
    });
    // Same ownership as the flag editor: a model per page, here over the experiment repository.
    builders.experimentManager.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new ExperimentManagerView(
            new ExperimentManagerViewModel(ExperimentManager::experimentRepository()), context.animator(),
            parent);
    });
}

} // namespace kairu
