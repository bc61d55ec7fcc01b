#pragma once

#include "app/analytics/AnalyticsPeriodBounds.h"
#include "app/analytics/PeriodSums.h"
#include "platform/objectstore/ObjectChanges.h"

#include <QHash>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
class Context;

// Brings a period's kept figures and session list up to date with the rows a save named, on the store's
// worker, instead of reading the whole period again: the named rows are read by id and take their places in
// the list; a new row's own day pieces are added to the sums; the runs of days that changed rows left or
// entered are summed again from the store, each run reaching back to the first day of any session running
// into it, so every session still counts on its first day; the previous period is read again only when a
// named row touched it, or may have. The result equals a fresh read of both, provided the kept state came
// from one snapshot of the store and every row changed since is named.
class PeriodSumsUpdate
{
public:
    // What an update read again from the store: runs of days of the period, first and last counted from its
    // first local day, and whether the previous period.
    struct Reread
    {
        QList<std::pair<qint64, qint64>> days;
        bool previous = false;
    };

    // Rows of a read asked by id per statement.
    static constexpr qsizetype idsPerRead = 500;

    // Changes `figures` and `sessions` only when every read succeeded, and tells what it read again. None
    // when rows without a start or an end are stored: their figures follow the clock, and only a whole read
    // brings them up to date. `also` is read again in any case: an update that read it while these rows were
    // being saved may have seen some of them where the list does not know them to be.
    static tl::expected<std::optional<Reread>, StoreError>
    apply(Context& context, const Clock& clock, const AnalyticsPeriodBounds& bounds,
          PeriodSums::Figures& figures, QList<SessionTaskStruct>& sessions,
          const QHash<QString, ObjectChangeKind>& rows, const Reread& also);
};

} // namespace kairu
