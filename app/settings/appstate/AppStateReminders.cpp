#include "app/settings/appstate/AppState.h"

#include "app/notify/types/AppNotification.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/SessionNotification.h"
#include "platform/time/Clock.h"

#include <QPointer>

namespace kairu {

namespace {

// Reminders from storage may be short; an edit first gives a reminder its full week (new days off).
void padToFullWeek(DailyReminder& reminder)
{
    while (reminder.weekdays.size() < DailyReminder::kWeekdayCount)
        reminder.weekdays.append(false);
}

// The first moment of the next local day, which is not midnight where a clock change skips it.
QDateTime startOfNextLocalDay(const QDateTime& now)
{
    return now.toLocalTime().date().addDays(1).startOfDay();
}

} // namespace

void AppState::loadDailyReminders()
{
    const auto repository = DailyReminderRepository::dailyReminderRepository();
    m_dailyReminders = repository->get();
    if (m_dailyReminders.isEmpty()) {
        savedOrLogged(repository->save(repository->defaultValue()));
        m_dailyReminders = repository->get();
    }
}

void AppState::editDailyReminders(const std::function<void(DailyReminder&)>& edit)
{
    QList<DailyReminder> reminders = m_dailyReminders;
    for (DailyReminder& reminder : reminders)
        edit(reminder);
    m_dailyReminders = reminders;
    Q_EMIT dailyRemindersChanged(m_dailyReminders);
    // A failed save puts back the stored reminders, which are already registered.
    if (storeThrough(*DailyReminderRepository::dailyReminderRepository(), &AppState::m_dailyReminders,
                     &AppState::dailyRemindersChanged))
        scheduleDailyReminders();
}

void AppState::setDailyRemindersDate(const QDateTime& date)
{
    editDailyReminders([&](DailyReminder& reminder) { reminder.date = date; });
}

void AppState::addDailyReminder(const DailyReminder& reminder)
{
    m_dailyReminders.append(reminder);
    padToFullWeek(m_dailyReminders.last());
    Q_EMIT dailyRemindersChanged(m_dailyReminders);
    if (storeThrough(*DailyReminderRepository::dailyReminderRepository(), &AppState::m_dailyReminders,
                     &AppState::dailyRemindersChanged))
        scheduleDailyReminders();
}

void AppState::turnOffAllDailyReminders()
{
    editDailyReminders([](DailyReminder& reminder) {
        padToFullWeek(reminder);
        for (int day = 0; day < DailyReminder::kWeekdayCount; ++day)
            reminder.weekdays[day] = false;
    });
}

void AppState::toggleDailyReminderByWeekday(int weekday, bool enabled)
{
    // No such weekday: nothing to change, and nothing stored or registered again.
    if (weekday < 0 || weekday >= DailyReminder::kWeekdayCount)
        return;
    editDailyReminders([&](DailyReminder& reminder) {
        padToFullWeek(reminder);
        reminder.weekdays[weekday] = enabled;
    });
}

void AppState::scheduleDailyReminders()
{
    if (m_dailyReminders.isEmpty())
        return;
    // A reminder to start focusing is no use on a day the app is already in use, so none rings before
    // tomorrow; today's weekday stays registered and rings from next week on, while the app keeps running.
    m_appNotification->registerDailyReminder(m_dailyReminders.first(), startOfNextLocalDay(m_clock.now()));
}

void AppState::checkIfDayChanged()
{
    armDayChangeTimer();
    const QDateTime now = m_clock.now();
    if (m_lastOpenTimestamp.toLocalTime().date() == now.toLocalTime().date())
        return;
    setLastOpenTimestamp(now);
    SessionNotification::shared().post(SessionNotificationName::OnDayChange);
}

void AppState::armDayChangeTimer()
{
    const QDateTime now = m_clock.now();
    const qint64 delay = std::max<qint64>(now.msecsTo(startOfNextLocalDay(now)), 1);
    m_dayChangeTimer = m_scheduler.after(
        std::chrono::milliseconds(delay), [this] { checkIfDayChanged(); }, TimerPrecision::Precise);
}

} // namespace kairu
