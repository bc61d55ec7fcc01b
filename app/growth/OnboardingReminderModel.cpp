/*
 * Holds the picked hour, minute and weekdays, and turns them into a date when the primary button
 * is pressed. The setters change this state and emit changed(); the app state is not touched until
 * primary() writes to it. Both buttons end the same way, with one tracked event and then the
 * callback.
 */
#include "app/growth/OnboardingReminderModel.h"

#include "app/growth/TrackWithLoggedIn.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/date/ExistingDateTime.h"
#include "app/notify/types/DailyReminder.h"
#include "app/settings/appstate/AppState.h"
#include "platform/time/Clock.h"

namespace kairu {

OnboardingReminderModel::OnboardingReminderModel(Services services, bool isPageAfterOnboarding,
                                                 std::function<void()> onNext, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_isPageAfterOnboarding(isPageAfterOnboarding),
      m_onNext(std::move(onNext))
{
    // Reads m_services, since the parameter has been moved from. "Today" is the day in the step's
    // time zone.
    m_time = nextExistingTime(m_services.clock.now().toTimeZone(m_services.timeZone).date(),
                              QTime(initialHour, initialMinute), m_services.timeZone);
}

QString OnboardingReminderModel::primaryLabel() const
{
    return m_isPageAfterOnboarding ? QStringLiteral("Finish") : QStringLiteral("Next");
}

void OnboardingReminderModel::setSelectedTime(const QDateTime& time)
{
    // In a UTC+2 zone, 07:30 UTC is kept as 9:30. Without a valid local time the choice becomes
    // 8:00.
    const QTime local = time.toTimeZone(m_services.timeZone).time();
    m_hour = local.isValid() ? local.hour() : fallbackHour;
    m_minute = local.isValid() ? local.minute() : 0;
    m_time = time;
    Q_EMIT changed();
}

void OnboardingReminderModel::toggleWeekday(int index)
{
    if (index < 0 || index >= m_weekdays.size())
        return;
    m_weekdays[index] = !m_weekdays[index];
    Q_EMIT changed();
}

QDateTime OnboardingReminderModel::nextExistingTime(QDate day, QTime time, const QTimeZone& zone)
{
    return existingDateTime(day, time, zone);
}

QDateTime OnboardingReminderModel::reminderDate() const
{
    const QDateTime now = m_services.clock.now();
    // Only the hour and minute of the picked time count, not its day. A time already past is not
    // moved on: at 15:00, a choice of 10:00 gives 10:00 today.
    const QDateTime date = nextExistingTime(now.toTimeZone(m_services.timeZone).date(),
                                            QTime(m_hour, m_minute), m_services.timeZone);
    return date.isValid() ? date : now;
}

void OnboardingReminderModel::primary()
{
    const QDateTime date = reminderDate();
    AppState& appState = m_services.appState;
    if (appState.dailyReminders().isEmpty()) {
        // Nothing stored to write into: the reminder the user set is added, so it fires.
        appState.addDailyReminder(DailyReminder{m_weekdays, date});
    } else {
        appState.setDailyRemindersDate(date);
        // Unselected days are passed as well, each with its wanted state.
        for (int i = 0; i < m_weekdays.size(); ++i)
            appState.toggleDailyReminderByWeekday(i, m_weekdays[i]);
    }
    trackWithLoggedIn({{QStringLiteral("is_set"), true}});
    if (m_onNext)
        m_onNext();
}

void OnboardingReminderModel::skip()
{
    trackWithLoggedIn({{QStringLiteral("is_set"), false}});
    if (m_onNext)
        m_onNext();
}

void OnboardingReminderModel::trackWithLoggedIn(const QVariantMap& properties)
{
    kairu::trackWithLoggedIn(m_services.instr, m_services.auth,
                             UsageInstrumentation::EventName::OnboardingDailyReminderPrompt, properties);
}

QStringList OnboardingReminderModel::shortWeekdaySymbols(const QLocale& locale)
{
    QStringList names;
    // Qt counts Monday as 1 and Sunday as 7, so only index 0 needs mapping; 1 to 6 already fit
    // Monday to Saturday.
    for (int day = 0; day < 7; ++day)
        names << locale.dayName(day == 0 ? Qt::Sunday : day, QLocale::ShortFormat);
    return names;
}

} // namespace kairu
