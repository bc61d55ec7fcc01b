#pragma once

#include "platform/notifications/NotificationRequest.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

namespace kairu {

// The desktop's notification centre: requests by identifier (a new request replaces the pending and the shown
// one of the same identifier), removal by identifier, the categories' buttons, and the user's answers. GUI
// thread; no call waits for the desktop.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setCategories(const QList<NotificationCategory>& categories) = 0;
    virtual void add(const NotificationRequest& request) = 0;
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    virtual void removeDeliveredNotifications(const QStringList& identifiers) = 0;
    virtual void removeAllPendingRequests() = 0;
    virtual void removeAllDeliveredNotifications() = 0;
    virtual QStringList pendingRequestIdentifiers() const = 0;
    // After a wake or a change of time zone: every pending request is timed again from the clock.
    virtual void rearm() = 0;
    // Whether a notification server is there to show what is added: true once one answers.
    virtual QFuture<bool> serverAnswers() = 0;

Q_SIGNALS:
    void responded(const kairu::NotificationCenterResponse& response);
    // Another server took the desktop's notifications over, or the last one left.
    void serverChanged();
};

// Keeps what it is asked, for tests of the callers: the pending requests in the order added, the removals.
class RecordingNotificationCenter final : public NotificationCenter
{
    Q_OBJECT

public:
    using NotificationCenter::NotificationCenter;

    void setCategories(const QList<NotificationCategory>& categories) override
    {
        this->categories = categories;
    }
    void add(const NotificationRequest& request) override;
    void removePendingRequests(const QStringList& identifiers) override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;
    void removeAllPendingRequests() override;
    void removeAllDeliveredNotifications() override;
    QStringList pendingRequestIdentifiers() const override;
    void rearm() override { ++rearmed; }
    QFuture<bool> serverAnswers() override { return QtFuture::makeReadyFuture(hasServer); }

    QList<NotificationCategory> categories;
    QList<NotificationRequest> pending;
    // Requests without a trigger, shown at once, in order.
    QList<NotificationRequest> shown;
    // "pending:<id>", "delivered:<id>", "pending:*", "delivered:*" in call order.
    QStringList removals;
    int rearmed = 0;
    bool hasServer = true;
};

} // namespace kairu
