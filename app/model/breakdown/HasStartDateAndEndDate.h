#pragma once

#include <QDateTime>
#include <concepts>

namespace kairu {

// Anything with a start and an end instant: sessions, display records, pauses, calendar events.
template <typename T>
concept HasStartDateAndEndDate = requires(const T& t)
{
    {
        t.startDate
        } -> std::convertible_to<QDateTime>;
    {
        t.endDate
        } -> std::convertible_to<QDateTime>;
};

} // namespace kairu
