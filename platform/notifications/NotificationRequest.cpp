#include "platform/notifications/NotificationRequest.h"

namespace kairu {

namespace {

// The wall time on `date`; inside a skipped hour, the first minute after it that exists.
QDateTime localTimeOn(QDate date, QTime time)
{
    QDateTime candidate(date, time, Qt::LocalTime);
    for (int minutes = 1; !candidate.isValid() && minutes <= 24 * 60; ++minutes)
        candidate = QDateTime(date, time.addSecs(60 * minutes), Qt::LocalTime);
    // A wall time seen twice: the earlier instant, which Qt does not pick by itself.
    const QDateTime hourEarlier = candidate.addSecs(-3600);
    if (hourEarlier.date() == candidate.date() && hourEarlier.time() == candidate.time())
        return hourEarlier;
    return candidate;
}

} // namespace

QDateTime nextFireDate(const WeeklyTrigger& trigger, const QDateTime& after)
{
    // A time equal to the bound still counts; one equal to `after` does not.
    const QDateTime from =
        trigger.notBefore.isValid() && trigger.notBefore > after ? trigger.notBefore.addMSecs(-1) : after;
    const QDate today = from.toLocalTime().date();
    const QTime time(trigger.hour, trigger.minute);
    for (int day = 0; day <= 7; ++day) {
        const QDate date = today.addDays(day);
        if (date.dayOfWeek() % 7 + 1 != trigger.weekday)
            continue;
        const QDateTime candidate = localTimeOn(date, time);
        if (candidate > from)
            return candidate;
    }
    return {}; // an invalid trigger never fires
}

} // namespace kairu
