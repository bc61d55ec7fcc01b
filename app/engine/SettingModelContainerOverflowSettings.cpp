/*
 * Maps an overflow variant to its pair of profile settings, an on/off flag and a length in
 * minutes, and reads them from the container at the moment of the call. The two helper switches
 * must name the same phase for a variant, since the interval lookup passes both keys together.
 */
#include "app/engine/SettingModelContainerOverflowSettings.h"

#include "app/settings/profile/SettingModelContainer.h"

namespace kairu {

namespace {

UserSettingKeyPath<bool> enableFlag(OverflowTimerVariant variant)
{
    switch (variant) {
    case OverflowTimerVariant::session_end:
        return &UserSettingOptional::enableSessionEndOverflow;
    case OverflowTimerVariant::session_paused:
        return &UserSettingOptional::enableSessionPauseOverflow;
    case OverflowTimerVariant::rest_end:
        return &UserSettingOptional::enableBreakEndOverflow;
    }
    // Reached for a value outside the enumerators; it then counts as session_end, as in
    // interval().
    return &UserSettingOptional::enableSessionEndOverflow;
}

UserSettingKeyPath<qint64> interval(OverflowTimerVariant variant)
{
    switch (variant) {
    case OverflowTimerVariant::session_end:
        return &UserSettingOptional::sessionEndOverflowDuration;
    case OverflowTimerVariant::session_paused:
        return &UserSettingOptional::sessionPauseOverflowDuration;
    case OverflowTimerVariant::rest_end:
        return &UserSettingOptional::breakEndOverflowDuration;
    }
    return &UserSettingOptional::sessionEndOverflowDuration;
}

} // namespace

bool SettingModelContainerOverflowSettings::overflowEnabled(OverflowTimerVariant variant) const
{
    return m_container[enableFlag(variant)];
}

qint64 SettingModelContainerOverflowSettings::overflowIntervalMinute(OverflowTimerVariant variant) const
{
    return m_container.fallbackToDefaultValueByBooleanKeypath(enableFlag(variant), interval(variant));
}

qint64 SettingModelContainerOverflowSettings::endingSoonDurationMinute() const
{
    // One lead time for all phases, so it takes no variant.
    return m_container[&UserSettingOptional::endingSoonDuration];
}

} // namespace kairu
