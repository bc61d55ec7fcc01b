/*
 * Branches on the notification permission and leads to one of two exits, each of which tracks its
 * outcome and then calls the callback. An undecided permission reaches its exit asynchronously,
 * after the request and a fresh read of the status. A refused one goes through an alert, whose
 * cancel action takes the "not_allowed" exit.
 */
#include "app/growth/OnboardingNotificationFlow.h"

#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/TrackWithLoggedIn.h"
#include "app/growth/types/Instrumentable.h"
#include "app/notify/types/NotificationProvider.h"

#include <QPointer>

namespace kairu {

namespace {

const QString authorizedStatus = QStringLiteral("authorized_status");

} // namespace

OnboardingNotificationFlow::OnboardingNotificationFlow(Services services, std::function<void()> onNext,
                                                       QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_onNext(std::move(onNext))
{
}

void OnboardingNotificationFlow::onNotificationClick()
{
    switch (m_services.authorizationStatus()) {
    case NotificationAuthorizationStatus::notDetermined:
        // The flag is set before the signal so that a slot reading the property sees true; later
        // clicks ask again but do not signal again.
        if (!m_dialogShown) {
            m_dialogShown = true;
            Q_EMIT isMacOSNotificationDialogShownChanged(true);
        }
        handlePromptNotification();
        break;
    case NotificationAuthorizationStatus::denied:
        handleNotificationNotAllowed();
        break;
    // Every status other than the two above counts as allowed.
    default:
        handleNotificationAuthorized();
        break;
    }
}

void OnboardingNotificationFlow::onDontAllowClick()
{
    finishNotAllowed();
}

// The steps must stay in this order, because authorizationStatus() gives only the last value read.
// unwrap() makes the final step wait for the re-read itself, and `this` as context drops the
// continuations once the flow is destroyed.
void OnboardingNotificationFlow::handlePromptNotification()
{
    // The answer of the request itself is not used: the status read afterwards decides.
    m_services.permission.requestNotificationAuthorization()
        .then(this, [this](bool) { return m_services.permission.reinvalidate(); })
        .unwrap()
        .then(this, [this] {
            // Still undecided after the request counts as refused, so the step finishes instead of
            // asking again.
            switch (m_services.authorizationStatus()) {
            case NotificationAuthorizationStatus::notDetermined:
            case NotificationAuthorizationStatus::denied:
                finishNotAllowed();
                break;
            default:
                handleNotificationAuthorized();
                break;
            }
        });
}

void OnboardingNotificationFlow::handleNotificationAuthorized()
{
    // Started, not awaited.
    m_services.permission.registerForRemoteNotification();
    trackWithLoggedIn({{authorizedStatus, QStringLiteral("authorized")}});
    if (m_onNext)
        m_onNext();
}

void OnboardingNotificationFlow::handleNotificationNotAllowed()
{
    // The alert may outlive this flow: the first action holds its own copy of openSettings, the
    // second checks a QPointer before using the flow.
    m_services.alerts.displayAlert(AlertType::genericMessageWithActionAndCancel(
        QStringLiteral("Give Kairu permission to access notification"), QStringLiteral("Go to settings"),
        [open = m_services.openSettings] {
            if (open)
                open();
        },
        QStringLiteral("No thanks"),
        [self = QPointer(this)] {
            if (self)
                self->finishNotAllowed();
        }));
}

void OnboardingNotificationFlow::finishNotAllowed()
{
    trackWithLoggedIn({{authorizedStatus, QStringLiteral("not_allowed")}});
    if (m_onNext)
        m_onNext();
}

void OnboardingNotificationFlow::trackWithLoggedIn(const QVariantMap& properties)
{
    // The namespace is spelled out because the member of the same name hides the free function.
    kairu::trackWithLoggedIn(m_services.instr, m_services.auth,
                             UsageInstrumentation::EventName::OnboardingNotificationPrompt, properties);
}

} // namespace kairu
