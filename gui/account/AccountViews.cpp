/*
 * Fills two slots of the shared builders with functions that make the same login container, in its
 * base variant for the settings and its onboarding variant for the onboarding. Registering builds
 * no widget; each call of a builder makes a new one under the caller's parent.
 */
#include "gui/account/AccountViews.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

void registerAccountViews(ViewBuilders& builders)
{
    // The settings screen's account page shows the account view alone.
    builders.accountSettings.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new LoginViewContainer(context, LoginViewModel::ViewVariant::base(), parent);
    });
    builders.onboardingLogin.registerBuilder([](const ViewContext& context, QWidget* parent,
                                                std::function<void()> onEndOnboarding,
                                                std::function<void()> backToOnboardingView) {
        // The callbacks arrive by value, so they can be moved into the variant.
        return new LoginViewContainer(context,
                                      LoginViewModel::ViewVariant::onboarding(
                                          std::move(onEndOnboarding), std::move(backToOnboardingView)),
                                      parent);
    });
}

} // namespace kairu
