#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// What is done with a running focus session when the computer goes to sleep.
enum class WhenMacGoesToSleepVariant { DoNothing, AbandonSession, FinishSession };
KAIRU_ENUM_TEXT(WhenMacGoesToSleepVariant, {WhenMacGoesToSleepVariant::DoNothing, "DoNothing"},
                {WhenMacGoesToSleepVariant::AbandonSession, "AbandonSession"},
                {WhenMacGoesToSleepVariant::FinishSession, "FinishSession"})

inline QString id(WhenMacGoesToSleepVariant variant)
{
    return toString(variant);
}

// A localisation key.
inline QString displayedString(WhenMacGoesToSleepVariant variant)
{
    switch (variant) {
    case WhenMacGoesToSleepVariant::AbandonSession:
        return QStringLiteral("$abandon_session");
    case WhenMacGoesToSleepVariant::FinishSession:
        return QStringLiteral("$finish_session");
    case WhenMacGoesToSleepVariant::DoNothing:
        break;
    }
    return QStringLiteral("$do_nothing");
}

} // namespace kairu
