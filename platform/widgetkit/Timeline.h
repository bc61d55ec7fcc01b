#pragma once

#include <QDateTime>
#include <QList>

namespace kairu {

// When the host asks the provider for a new timeline: after the last entry's date, never by itself (only on
// the app's ping), or at a given date.
struct TimelineReloadPolicy
{
    enum class Kind { atEnd, never, after };
    Kind kind = Kind::atEnd;
    QDateTime date; // `after` only

    static TimelineReloadPolicy atEnd() { return {Kind::atEnd, {}}; }
    static TimelineReloadPolicy never() { return {Kind::never, {}}; }
    static TimelineReloadPolicy after(QDateTime date) { return {Kind::after, std::move(date)}; }

    friend bool operator==(const TimelineReloadPolicy&, const TimelineReloadPolicy&) = default;
};

// Entries in the order the host shows them; each entry type has a `date`.
template <typename Entry> struct Timeline
{
    QList<Entry> entries;
    TimelineReloadPolicy policy;
};

} // namespace kairu
