#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QFuture>
#include <QObject>
#include <memory>

namespace kairu {

// Whether notifications can be shown, read again from the notification centre when asked, and the
// registration for pushed notifications once they can. GUI thread.
class NotificationManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(kairu::NotificationAuthorizationStatus authorizationStatus READ authorizationStatus NOTIFY
                   authorizationStatusChanged)

public:
    explicit NotificationManager(std::shared_ptr<UserNotificationCenter> center, QObject* parent = nullptr);

    NotificationAuthorizationStatus authorizationStatus() const { return m_authorizationStatus; }
    // Re-reads the centre's answer into `authorizationStatus`; ends when it is stored.
    QFuture<void> reinvalidate();
    // Registers for pushed notifications when they are authorised; otherwise nothing.
    QFuture<void> registerForRemoteNotification();

Q_SIGNALS:
    void authorizationStatusChanged(kairu::NotificationAuthorizationStatus status);

private:
    std::shared_ptr<UserNotificationCenter> m_center;
    NotificationAuthorizationStatus m_authorizationStatus = NotificationAuthorizationStatus::notDetermined;
};

} // namespace kairu
