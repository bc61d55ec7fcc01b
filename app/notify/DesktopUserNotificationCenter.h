#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QList>
#include <memory>

namespace kairu {

class NotificationCenter;
struct NotificationCenterResponse;

// The desktop's notification server as the permission state and the app delegate see it. The desktop asks
// no permission: notifications are authorised while a server answers, denied while none does. Answers to
// buttons go to the delegate one at a time, each once the one before has been carried out. GUI thread.
class DesktopUserNotificationCenter final : public UserNotificationCenter
{
    Q_OBJECT

public:
    explicit DesktopUserNotificationCenter(std::shared_ptr<NotificationCenter> center,
                                           QObject* parent = nullptr);
    ~DesktopUserNotificationCenter() override;

    QFuture<NotificationAuthorizationStatus> authorizationStatus() override;
    // Nothing is pushed to the desktop app.
    void registerForRemoteNotifications() override {}
    // Answers that arrive while there is none are dropped.
    void setDelegate(UserNotificationCenterDelegate* delegate) override { m_delegate = delegate; }

private:
    void onResponded(const NotificationCenterResponse& response);
    void handleNext();

    std::shared_ptr<NotificationCenter> m_center;
    UserNotificationCenterDelegate* m_delegate = nullptr;
    QList<NotificationResponse> m_waiting;
    bool m_handling = false;
};

} // namespace kairu
