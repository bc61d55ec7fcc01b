/*
 * Reads focus and break options from the shared settings container, so each call reflects what the
 * container holds at that moment and nothing is cached here.
 */
#include "app/settings/appstate/AppState.h"

#include "app/settings/profile/SettingModelContainer.h"

#include <limits>

namespace kairu {

namespace {

// Saturates instead of wrapping when a stored 64-bit value does not fit an int: 3000000000 becomes
// 2147483647, while 25 stays 25.
int toInt(qint64 minutes)
{
    return int(std::clamp<qint64>(minutes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

bool AppState::notifyOnSessionPresence() const
{
    return (*m_settingModelContainer)[&UserSettingOptional::enableSessionPresence];
}

int AppState::presenceDuration() const
{
    return toInt(m_settingModelContainer->fallbackToDefaultValueByBooleanKeypath(
        &UserSettingOptional::enableSessionPresence, &UserSettingOptional::sessionPresenceDuration));
}

bool AppState::enableBreakAppBlocker() const
{
    return (*m_settingModelContainer)[&UserSettingOptional::enableBreakAppBlocker];
}

int AppState::longRestAfterFocusMinute() const
{
    return toInt((*m_settingModelContainer)[&UserSettingOptional::longRestIfFocusDurationMoreThan]);
}

} // namespace kairu
