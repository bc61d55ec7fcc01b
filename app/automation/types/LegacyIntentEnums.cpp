/*
 * Turns raw integers into enum values and gives nothing for a number outside the enum's range.
 */
#include "app/automation/types/LegacyIntentEnums.h"

namespace kairu {

namespace {

// Holds only for enums numbered from 0 to `last` without gaps; a value added after `last` is
// refused until the caller passes it.
template <class E> std::optional<E> fromRaw(qint64 raw, E last)
{
    if (raw < 0 || raw > qint64(last))
        return std::nullopt;
    return E(raw);
}

} // namespace

std::optional<IntentResponseCode> intentResponseCodeFromRaw(qint64 raw)
{
    return fromRaw(raw, IntentResponseCode::failureRequiringAppLaunch);
}

std::optional<DatePeriod> datePeriodFromRaw(qint64 raw)
{
    return fromRaw(raw, DatePeriod::thisMonth);
}

std::optional<LastPeriod> lastPeriodFromRaw(qint64 raw)
{
    return fromRaw(raw, LastPeriod::lastTwentyEightDays);
}

} // namespace kairu
