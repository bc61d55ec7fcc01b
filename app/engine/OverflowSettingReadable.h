#pragma once

#include "app/engine/OverflowTimerVariant.h"

#include <QtGlobal>

namespace kairu {

// The synced settings the overflow reminders read, as the active settings profile resolves them.
class OverflowSettingReadable
{
public:
    virtual ~OverflowSettingReadable() = default;
    // The variant's switch, read through the profile container's value lookup.
    virtual bool overflowEnabled(OverflowTimerVariant variant) const = 0;
    // The variant's interval in whole minutes; a profile's own interval counts only while the profile
    // switches the variant on.
    virtual qint64 overflowIntervalMinute(OverflowTimerVariant variant) const = 0;
    // The lead of the ending-soon notification, in whole minutes.
    virtual qint64 endingSoonDurationMinute() const = 0;
};

} // namespace kairu
