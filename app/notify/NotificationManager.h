#pragma once

#include "app/notify/types/NotificationProvider.h"
#include "app/notify/types/UserNotificationCenter.h"

#include <QFuture>
#include <QObject>
#include <memory>

namespace kairu {

// Whether notifications can be shown, read again from the notification centre when asked, and the
// registration for pushed notifications once they can. GUI thread.
class NotificationManager : public QObject, public NotificationProvider
{
    Q_OBJECT
    Q_PROPERTY(kairu::NotificationAuthorizationStatus authorizationStatus READ authorizationStatus NOTIFY
                   authorizationStatusChanged)

public:
    explicit NotificationManager(std::shared_ptr<UserNotificationCenter> center, QObject* parent = nullptr);

    NotificationAuthorizationStatus authorizationStatus() const { return m_authorizationStatus; }
    // Re-reads the centre's answer into `authorizationStatus`; ends when it is stored.
    QFuture<void> reinvalidate() override;
    // The desktop shows notifications without asking first: the answer is what it reports now, true when
    // they are authorised.
    QFuture<bool> requestNotificationAuthorization() override;
    // Registers for pushed notifications when they are authorised; otherwise nothing.
    QFuture<void> registerForRemoteNotification() override;

Q_SIGNALS:
    void authorizationStatusChanged(kairu::NotificationAuthorizationStatus status);

private:
    std::shared_ptr<UserNotificationCenter> m_center;
    NotificationAuthorizationStatus m_authorizationStatus = NotificationAuthorizationStatus::notDetermined;
};

} // namespace kairu
