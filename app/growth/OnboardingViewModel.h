#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QObject>
#include <functional>

namespace kairu {

class AuthManager;
class SessionMachineService;

// Ends the onboarding survey: on to the notification step while nobody has decided on notifications, else
// straight out of the onboarding.
class OnboardingViewModel : public QObject
{
    Q_OBJECT

public:
    OnboardingViewModel(const AuthManager& loginStatusProvider, SessionMachineService& sessionMachineService,
                        std::function<NotificationAuthorizationStatus()> authorizationStatus,
                        QObject* parent = nullptr);

    const AuthManager& loginStatusProvider() const { return m_loginStatusProvider; }
    void endOnboarding();

private:
    const AuthManager& m_loginStatusProvider;
    SessionMachineService& m_sessionMachineService;
    std::function<NotificationAuthorizationStatus()> m_authorizationStatus;
};

} // namespace kairu
