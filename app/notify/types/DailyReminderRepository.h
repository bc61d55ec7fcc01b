#pragma once

#include "app/notify/types/DailyReminder.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

class Clock;
class UserDefaults;

// The stored daily reminders, key "dailyReminders" of the standard domain.
class DailyReminderRepository
{
public:
    using Shared = std::shared_ptr<Repository<QList<DailyReminder>>>;

    // One reminder on Monday to Friday at 10:00 local time of the day `clock` is read.
    static QList<DailyReminder> defaultReminders(const Clock& clock);
    static Shared make(std::shared_ptr<UserDefaults> userDefaults, const Clock& clock);

    // The shared repository over the standard domain and the system clock, made on first use; replaceable.
    static Shared dailyReminderRepository();
    static void setDailyReminderRepository(Shared repository);
};

} // namespace kairu
