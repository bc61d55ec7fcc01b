/*
 * Wraps the onboarding view and supplies the factory for its model. The factory draws on the
 * context's services, and the permission is passed as a function, so the model can ask for the
 * current status each time.
 */
#include "gui/growth/OnboardingViewContainer.h"

#include "app/account/AuthMachineService.h"
#include "app/growth/OnboardingViewModel.h"
#include "app/notify/NotificationManager.h"
#include "gui/growth/OnboardingView.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"

#include <QVBoxLayout>

namespace kairu {

OnboardingViewContainer::OnboardingViewContainer(const ViewContext& context, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OnboardingViewContainer"));
    const ViewServices& services = context.services();
    m_view = new OnboardingView(
        context,
        [&services] {
            // The factory runs inside the constructor call, but the inner function lives on in the
            // model, so the manager must outlive the model.
            NotificationManager& notifications = services.notificationManager;
            return new OnboardingViewModel(services.authMachineService, services.sessionMachine,
                                           [&notifications] { return notifications.authorizationStatus(); });
        },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

} // namespace kairu
