#pragma once

#include "app/analytics/AnalyticsPeriodBounds.h"
#include "app/analytics/PeriodSums.h"
#include "platform/objectstore/ObjectChanges.h"

#include <QHash>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
class Context;

// Brings a period's kept figures and session list up to date with the rows a save named, on the store's
// worker, instead of reading the whole period again: the named rows are read by id; the days of the period
// that they left or entered are summed again from the updated list; the previous period is read again only
// when a named row touched it, or may have. The result equals a fresh read of both, provided the kept state
// came from one snapshot of the store and every row changed since is named.
class PeriodSumsUpdate
{
public:
    struct Kept
    {
        PeriodSums::Figures figures;
        QList<SessionTaskStruct> sessions; // the period's list, by start, equal starts by id
        bool previousRead = false;         // the previous period's sums were read again
    };

    // Rows of a read asked by id per statement.
    static constexpr qsizetype idsPerRead = 500;

    // The updated state; none when rows without a start or an end are stored, whose figures follow the
    // clock and only a whole read brings up to date. `readPrevious` reads the previous period in any case.
    static tl::expected<std::optional<Kept>, StoreError>
    apply(Context& context, const Clock& clock, const AnalyticsPeriodBounds& bounds,
          const PeriodSums::Figures& figures, const QList<SessionTaskStruct>& sessions,
          const QHash<QString, ObjectChangeKind>& rows, bool readPrevious);
};

} // namespace kairu
