#pragma once

#include "app/notify/types/DailyReminder.h"
#include "app/notify/types/LocalNotificationType.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The notification service. Calls return at once: the service queues its own work, and the timer never
// waits for it or hears of its failures.
class AppNotification
{
public:
    // The number of notifications in a repeated series.
    static constexpr int iterationCount = 12;
    // The identifier stem of the daily reminders.
    static const QString REMINDER_IDENTIFIER;

    // The k-th request of a repeated series: the kind's identifier, "_" and `idx`.
    static QString iterationIdentifierName(const QString& identifier, int idx);

    virtual ~AppNotification() = default;

    // Schedules the notifications of one kind; all numbers are seconds.
    virtual void register_(const localNotificationType& type, const QString& taskName,
                           const QString& projectName, double secondRemaining, double relativeSecondElapsed,
                           double overflowSecondInterval, double endingSoonDurationSecond) = 0;
    // Removes the pending and delivered notifications of one kind.
    virtual void clear(const localNotificationType& type) = 0;
    // Removes the delivered and pending notifications except the daily reminders; finishes when they are
    // gone.
    virtual QFuture<void> clearTimerNotifications() = 0;
    // Removes every delivered and pending notification, daily reminders included.
    virtual void clearAll() = 0;
    // Shows the window tracker's suggestion to start a session; `projectId` is carried with it.
    virtual void sendReminderToStart(const QString& intention, const QString& projectId,
                                     const QString& keyword) = 0;
    // Replaces every daily-reminder notification by one weekly notification per weekday that is on, at the
    // reminder's hour and minute; none is shown before `notBefore` (none: no bound).
    virtual void registerDailyReminder(const DailyReminder& reminder, const QDateTime& notBefore) = 0;
    // Removes every pending and delivered daily reminder.
    virtual void clearDailyReminders() = 0;
};

class NullAppNotification final : public AppNotification
{
public:
    void register_(const localNotificationType&, const QString&, const QString&, double, double, double,
                   double) override
    {
    }
    void clear(const localNotificationType&) override {}
    QFuture<void> clearTimerNotifications() override { return QtFuture::makeReadyFuture(); }
    void clearAll() override {}
    void sendReminderToStart(const QString&, const QString&, const QString&) override {}
    void registerDailyReminder(const DailyReminder&, const QDateTime&) override {}
    void clearDailyReminders() override {}
};

// Keeps every call in order, for tests of the callers.
class RecordingAppNotification final : public AppNotification
{
public:
    struct Call
    {
        enum class Op {
            register_,
            clear,
            clearTimerNotifications,
            clearAll,
            sendReminderToStart,
            registerDailyReminder,
            clearDailyReminders
        };
        Op op = Op::register_;
        std::optional<localNotificationType> type;
        QString taskName;
        QString projectName;
        double secondRemaining = 0;
        double relativeSecondElapsed = 0;
        double overflowSecondInterval = 0;
        double endingSoonDurationSecond = 0;
        std::optional<DailyReminder> reminder;
        QDateTime notBefore = {};
        friend bool operator==(const Call&, const Call&) = default;
    };

    void register_(const localNotificationType& type, const QString& taskName, const QString& projectName,
                   double secondRemaining, double relativeSecondElapsed, double overflowSecondInterval,
                   double endingSoonDurationSecond) override;
    void clear(const localNotificationType& type) override;
    QFuture<void> clearTimerNotifications() override;
    void clearAll() override;
    // Recorded with the intention as `taskName`, the category id as `projectName`, and as a window-tracker
    // type of the three with the category id in the category name's place.
    void sendReminderToStart(const QString& intention, const QString& projectId,
                             const QString& keyword) override;
    void registerDailyReminder(const DailyReminder& reminder, const QDateTime& notBefore) override;
    void clearDailyReminders() override;

    QList<Call> calls;
};

} // namespace kairu
