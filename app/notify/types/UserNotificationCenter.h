#pragma once

#include <QFuture>

namespace kairu {

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional };

// The desktop's notification centre as the permission state reads it. The notifications issue gives the
// real one over the desktop's notification service.
class UserNotificationCenter
{
public:
    virtual ~UserNotificationCenter() = default;
    // Whether the app may show notifications, as the desktop answers.
    virtual QFuture<NotificationAuthorizationStatus> authorizationStatus() = 0;
    // Asks to be reachable by pushed notifications; the device token arrives later, if ever.
    virtual void registerForRemoteNotifications() = 0;
};

// A desktop that never answers: the status stays undetermined and nothing registers.
class NullUserNotificationCenter final : public UserNotificationCenter
{
public:
    QFuture<NotificationAuthorizationStatus> authorizationStatus() override
    {
        return QtFuture::makeReadyFuture(NotificationAuthorizationStatus::notDetermined);
    }
    void registerForRemoteNotifications() override {}
};

} // namespace kairu
