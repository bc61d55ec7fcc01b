#pragma once

#include "app/notify/types/AppNotification.h"

#include <memory>

namespace kairu {

class NotificationCenter;
class ProjectServicable;
struct NotificationContent;

// The one owner of the app's local notifications, over the desktop's notification centre: the timer's
// notifications and their repeated series, the app-blocked and window-tracker notifications, the daily
// reminders. Runs on the GUI thread; every operation is a few calls on the centre, none waits, so they
// run one at a time in call order.
class AppNotificationService final : public AppNotification
{
public:
    // Gives the centre the five categories with their buttons.
    AppNotificationService(std::shared_ptr<NotificationCenter> center,
                           const ProjectServicable& projectService);

    void register_(const localNotificationType& type, const QString& taskName, const QString& projectName,
                   double secondRemaining, double relativeSecondElapsed, double overflowSecondInterval,
                   double endingSoonDurationSecond) override;
    void clear(const localNotificationType& type) override;
    QFuture<void> clearTimerNotifications() override;
    void clearAll() override;
    void sendReminderToStart(const QString& intention, const QString& projectId,
                             const QString& keyword) override;
    void registerDailyReminder(const DailyReminder& reminder, const QDateTime& notBefore) override;
    void clearDailyReminders() override;

private:
    void schedule(const localNotificationType& type, const QString& identifier,
                  const NotificationContent& content, const QString& taskName, double delay);

    std::shared_ptr<NotificationCenter> m_center;
    const ProjectServicable& m_projectService;
};

} // namespace kairu
