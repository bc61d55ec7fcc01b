/*
 * Gives both overlay types the same clean-up as full records, by passing pointers to the values
 * they hold and null for absent ones. The overlay is copied first, so the receiver stays
 * unchanged.
 */
#include "app/model/session/SessionTaskStructOptional.h"

#include "app/model/record/Overlay.h"
#include "app/model/session/TemporarySessionTaskStructOptional.h"

namespace kairu {

namespace {

// Dates and pauses change only when both dates are present: an overlay with one date cannot be checked.
template <typename O> O normalizeOverlay(O o)
{
    const bool bothDates = o.startDate && o.endDate;
    // With only a start date, both date pointers and the pauses are passed as null, so just the
    // name is trimmed.
    session::detail::normalizeFields(o.name ? &*o.name : nullptr, bothDates ? &*o.startDate : nullptr,
                                     bothDates ? &*o.endDate : nullptr,
                                     bothDates && o.meta ? &*o.meta : nullptr);
    return o;
}

} // namespace

SessionTaskStructOptional SessionTaskStructOptional::normalize() const
{
    return normalizeOverlay(*this);
}

DiffHasChanged<SessionTaskStructOptional>
SessionTaskStructOptional::diff(const SessionTaskStructOptional& other) const
{
    return overlay::diff(*this, other);
}

TemporarySessionTaskStructOptional
TemporarySessionTaskStructOptional::from(const SessionTaskStructOptional& overlay)
{
    // Absent fields are copied as absent, so they still mean "unchanged" in the temporary overlay.
    return overlay::copyFields<SessionTaskStructOptional, TemporarySessionTaskStructOptional>(overlay);
}

TemporarySessionTaskStructOptional TemporarySessionTaskStructOptional::normalize() const
{
    return normalizeOverlay(*this);
}

} // namespace kairu
