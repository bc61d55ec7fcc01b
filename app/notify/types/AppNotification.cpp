#include "app/notify/types/AppNotification.h"

namespace kairu {

void RecordingAppNotification::register_(const localNotificationType& type, const QString& taskName,
                                         const QString& projectName, double secondRemaining,
                                         double relativeSecondElapsed, double overflowSecondInterval,
                                         double endingSoonDurationSecond)
{
    calls.append(Call{Call::Op::register_, type, taskName, projectName, secondRemaining,
                      relativeSecondElapsed, overflowSecondInterval, endingSoonDurationSecond, std::nullopt});
}

void RecordingAppNotification::clear(const localNotificationType& type)
{
    Call call;
    call.op = Call::Op::clear;
    call.type = type;
    calls.append(call);
}

QFuture<void> RecordingAppNotification::clearTimerNotifications()
{
    Call call;
    call.op = Call::Op::clearTimerNotifications;
    calls.append(call);
    return QtFuture::makeReadyFuture();
}

void RecordingAppNotification::registerDailyReminder(const DailyReminder& reminder)
{
    Call call;
    call.op = Call::Op::registerDailyReminder;
    call.reminder = reminder;
    calls.append(call);
}

} // namespace kairu
