/*
 * Translates the notification server's signals and answers into the app's own terms. A button
 * press is copied into a queue, which `handleNext()` drains into the delegate; it stops while a
 * returned future is unfinished and is started again by that future's completion.
 */
#include "app/notify/DesktopUserNotificationCenter.h"

#include "platform/notifications/NotificationCenter.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

DesktopUserNotificationCenter::DesktopUserNotificationCenter(std::shared_ptr<NotificationCenter> center,
                                                             QObject* parent)
    : UserNotificationCenter(parent), m_center(std::move(center))
{
    connect(m_center.get(), &NotificationCenter::responded, this,
            &DesktopUserNotificationCenter::onResponded);
    connect(m_center.get(), &NotificationCenter::serverChanged, this,
            &UserNotificationCenter::authorizationMayHaveChanged);
}

DesktopUserNotificationCenter::~DesktopUserNotificationCenter() = default;

QFuture<NotificationAuthorizationStatus> DesktopUserNotificationCenter::authorizationStatus()
{
    return m_center->serverAnswers().then([](bool answers) {
        return answers ? NotificationAuthorizationStatus::authorized
                       : NotificationAuthorizationStatus::denied;
    });
}

void DesktopUserNotificationCenter::onResponded(const NotificationCenterResponse& response)
{
    m_waiting.append({response.categoryIdentifier, response.actionIdentifier, response.userInfo});
    if (!m_handling)
        handleNext();
}

void DesktopUserNotificationCenter::handleNext()
{
    // Responses whose future is already finished are worked off in this loop without recursion;
    // only an unfinished one leaves it early.
    while (!m_waiting.isEmpty()) {
        const NotificationResponse response = m_waiting.takeFirst();
        if (!m_delegate)
            continue;
        const QFuture<void> handled = m_delegate->didReceive(response);
        if (handled.isFinished())
            continue;
        // While A is unfinished, B and C only join the queue. When A ends, the flag is lowered
        // first and then B is taken.
        m_handling = true;
        whenFinished(handled, this, [this] {
            m_handling = false;
            handleNext();
        });
        return;
    }
}

} // namespace kairu
