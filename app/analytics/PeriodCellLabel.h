#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"

#include <QDateTime>
#include <QString>

namespace kairu {

// What one cell of a period strip says: an upper line in the secondary colour over a lower one in the primary
// colour, each at its own size in points.
struct PeriodCellLabel
{
    QString upper;
    QString lower;
    qreal upperSize = 0;
    qreal lowerSize = 0;
    // Week and run lines shrink to fit their cell before they are cut; month lines never shrink.
    bool shrinks = false;

    friend bool operator==(const PeriodCellLabel&, const PeriodCellLabel&) = default;
};

// A week or a run of days: its first day over its last day (six days on, or the run's length less one), the
// first followed by an arrow when there is room. A month: its year over its name, abbreviated when compact.
PeriodCellLabel periodCellLabel(const AnalyticsDateRange& kind, const QDateTime& date, bool compact);

} // namespace kairu
