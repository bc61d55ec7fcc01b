#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QObject>
#include <QVariantMap>
#include <functional>

namespace kairu {

class AlertSummonable;
class AuthManager;
class Instrumentable;
class NotificationProvider;

// What the onboarding's notification step does. It asks the desktop for permission when nobody has decided,
// offers the settings when notifications were refused, and finishes as allowed otherwise. Every way out
// records one "OnboardingNotificationPrompt" and calls `onNext` once, except "Go to settings", which keeps
// the step. GUI thread.
class OnboardingNotificationFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMacOSNotificationDialogShown READ isMacOSNotificationDialogShown NOTIFY
                   isMacOSNotificationDialogShownChanged)

public:
    struct Services
    {
        NotificationProvider& permission;
        // The permission as last read; `permission.reinvalidate()` reads it again.
        std::function<NotificationAuthorizationStatus()> authorizationStatus;
        AlertSummonable& alerts;
        const AuthManager& auth;
        Instrumentable& instr;
        std::function<void()> openSettings;
    };

    OnboardingNotificationFlow(Services services, std::function<void()> onNext, QObject* parent = nullptr);

    // True from the moment the desktop is asked.
    bool isMacOSNotificationDialogShown() const { return m_dialogShown; }

    // "Next", and the mock prompt's allow button.
    void onNotificationClick();
    // The mock prompt's don't-allow button: refused without asking the desktop.
    void onDontAllowClick();

    void handlePromptNotification();
    void handleNotificationAuthorized();
    void handleNotificationNotAllowed();
    void trackWithLoggedIn(const QVariantMap& properties);

Q_SIGNALS:
    void isMacOSNotificationDialogShownChanged(bool shown);

private:
    void finishNotAllowed();

    Services m_services;
    std::function<void()> m_onNext;
    bool m_dialogShown = false;
};

} // namespace kairu
