/*
 * Builds the repository of daily reminders together with the list it falls back on. The shared
 * instance goes through make with the standard defaults and the system clock, while other callers
 * can pass their own store and clock.
 */
#include "app/notify/types/DailyReminderRepository.h"

#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Clock.h"

namespace kairu {

namespace {

Replaceable<Repository<QList<DailyReminder>>>& holder()
{
    static Replaceable<Repository<QList<DailyReminder>>> shared([] {
        static const SystemClock clock;
        return DailyReminderRepository::make(UserDefaults::standard(), clock);
    });
    return shared;
}

} // namespace

QList<DailyReminder> DailyReminderRepository::defaultReminders(const Clock& clock)
{
    const QDate today = clock.now().toLocalTime().date();
    // Index 0 is Sunday and 6 is Saturday, so the two false values at the ends leave Monday to
    // Friday. Today's date only carries the 10:00.
    return {DailyReminder{{false, true, true, true, true, true, false}, QDateTime(today, QTime(10, 0))}};
}

DailyReminderRepository::Shared DailyReminderRepository::make(std::shared_ptr<UserDefaults> userDefaults,
                                                              const Clock& clock)
{
    // The clock is read once, here, and is not kept: the default's date stays that of the day the
    // repository was made.
    return std::make_shared<UserDefaultsRepository<QList<DailyReminder>>>(
        QStringLiteral("dailyReminders"), defaultReminders(clock), std::move(userDefaults));
}

DailyReminderRepository::Shared DailyReminderRepository::dailyReminderRepository()
{
    return holder().get();
}

void DailyReminderRepository::setDailyReminderRepository(Shared repository)
{
    holder().set(std::move(repository));
}

} // namespace kairu
