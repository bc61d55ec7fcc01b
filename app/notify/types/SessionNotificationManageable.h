#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QFuture>

namespace kairu {

// Carries out the user's answer to a delivered notification.
class SessionNotificationManageable
{
public:
    virtual ~SessionNotificationManageable() = default;
    // Finishes when the answer has been carried out or dropped; never fails.
    virtual QFuture<void> handleUserNotificationCenter(const NotificationResponse& response) = 0;
};

} // namespace kairu
