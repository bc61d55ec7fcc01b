#pragma once

#include "app/analytics/DaySums.h"
#include "app/analytics/TextSlots.h"
#include "app/analytics/types/IntentionData.h"

#include <QList>
#include <vector>

namespace kairu {

class ProjectServicable;

// The intention rows of `generateByIntention`, added up sum by sum, so a caller already walking a period's
// sums for other figures reads each from memory once. The sums added must outlive it.
class IntentionTotals
{
public:
    void add(const DayPieceSum& sum);
    // The rows of every sum added so far, in their shown order.
    QList<IntentionData> rows(const ProjectServicable& projectService) const;

private:
    struct Total
    {
        DayPieceSum sum;   // the key's sums added up, its first session the earliest of them
        QString projectId; // the stored id of that first session
    };

    TextSlots m_keys;
    std::vector<Total> m_totals; // by slot of the key
    qint64 m_total = 0;
};

} // namespace kairu
