/*
 * Builds the names of the requests in a repeated series and implements the recorder that tests use
 * as the notification service. Each recorder method appends one `Call` to the shared list and
 * schedules nothing, so a test can compare the list with the calls it expects, in order.
 */
#include "app/notify/types/AppNotification.h"

namespace kairu {

const QString AppNotification::REMINDER_IDENTIFIER =
    QStringLiteral("com.kairuhq.notification_remind_to_work");

// For an identifier "rest" and index 3 the result is "rest_3"; `idx` is not checked against
// `iterationCount`.
QString AppNotification::iterationIdentifierName(const QString& identifier, int idx)
{
    return identifier + u'_' + QString::number(idx);
}

namespace {

// Sets nothing but the operation. Arguments a method doesn't have stay at their defaults, which
// keeps whole calls comparable with `==`.
RecordingAppNotification::Call callOf(RecordingAppNotification::Call::Op op)
{
    RecordingAppNotification::Call call;
    call.op = op;
    return call;
}

} // namespace

void RecordingAppNotification::register_(const localNotificationType& type, const QString& taskName,
                                         const QString& projectName, double secondRemaining,
                                         double relativeSecondElapsed, double overflowSecondInterval,
                                         double endingSoonDurationSecond)
{
    // Filled by position, so the order must follow the fields of `Call`; two swapped seconds would
    // still compile.
    calls.append(Call{Call::Op::register_, type, taskName, projectName, secondRemaining,
                      relativeSecondElapsed, overflowSecondInterval, endingSoonDurationSecond, std::nullopt});
}

void RecordingAppNotification::clear(const localNotificationType& type)
{
    Call call = callOf(Call::Op::clear);
    call.type = type;
    calls.append(call);
}

QFuture<void> RecordingAppNotification::clearTimerNotifications()
{
    calls.append(callOf(Call::Op::clearTimerNotifications));
    // Already finished, so a caller never waits for a removal here.
    return QtFuture::makeReadyFuture();
}

void RecordingAppNotification::clearAll()
{
    calls.append(callOf(Call::Op::clearAll));
}

void RecordingAppNotification::sendReminderToStart(const QString& intention, const QString& projectId,
                                                   const QString& keyword)
{
    Call call = callOf(Call::Op::sendReminderToStart);
    call.type = localNotificationType::windowTracker(intention, projectId, keyword);
    call.taskName = intention;
    call.projectName = projectId;
    calls.append(call);
}

void RecordingAppNotification::clearDailyReminders()
{
    calls.append(callOf(Call::Op::clearDailyReminders));
}

void RecordingAppNotification::registerDailyReminder(const DailyReminder& reminder,
                                                     const QDateTime& notBefore)
{
    Call call = callOf(Call::Op::registerDailyReminder);
    call.reminder = reminder;
    call.notBefore = notBefore;
    calls.append(call);
}

} // namespace kairu
