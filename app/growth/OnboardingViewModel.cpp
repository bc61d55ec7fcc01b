/*
 * Ends the survey by sending the session machine an event chosen from the notification permission.
 */
#include "app/growth/OnboardingViewModel.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/main/RootRouting.h"

namespace kairu {

OnboardingViewModel::OnboardingViewModel(const AuthManager& loginStatusProvider,
                                         SessionMachineService& sessionMachineService,
                                         std::function<NotificationAuthorizationStatus()> authorizationStatus,
                                         QObject* parent)
    : QObject(parent), m_loginStatusProvider(loginStatusProvider),
      m_sessionMachineService(sessionMachineService), m_authorizationStatus(std::move(authorizationStatus))
{
}

void OnboardingViewModel::endOnboarding()
{
    // The permission is read at this moment, not at construction, so a decision made during the
    // survey counts. The function must be set, as calling an empty one throws.
    m_sessionMachineService.event(SessionEvent(surveyEndEvent(m_authorizationStatus())));
}

} // namespace kairu
