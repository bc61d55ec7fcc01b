#pragma once

#include <QFuture>

namespace kairu {

// The notification permission as screens ask for it. GUI thread; every answer arrives later.
class NotificationProvider
{
public:
    virtual ~NotificationProvider() = default;
    // Re-reads whether notifications may be shown.
    virtual QFuture<void> reinvalidate() = 0;
    // Asks for permission to show notifications; true when they may be shown.
    virtual QFuture<bool> requestNotificationAuthorization() = 0;
    // Registers for pushed notifications.
    virtual QFuture<void> registerForRemoteNotification() = 0;
};

// Never allowed, never registered.
class NullNotificationProvider final : public NotificationProvider
{
public:
    QFuture<void> reinvalidate() override { return QtFuture::makeReadyFuture(); }
    QFuture<bool> requestNotificationAuthorization() override { return QtFuture::makeReadyFuture(false); }
    QFuture<void> registerForRemoteNotification() override { return QtFuture::makeReadyFuture(); }
};

} // namespace kairu
