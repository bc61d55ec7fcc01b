#pragma once

#include "app/analytics/types/IntentionData.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QList>
#include <span>

namespace kairu {

struct DayPieceSum;
class ProjectServicable;

// One row per intention key (`intentionKey`), breaks left out: the seconds of its pieces less their pauses,
// the sessions it holds (one crossing midnight counts once), the category of its stored id with the service's
// fallback, and a title named after its earliest session. Larger totals first, equal totals by greater key;
// ratios over the list's sum (0 ÷ 0 stays not-a-number).
QList<IntentionData> generateByIntention(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                         const ProjectServicable& projectService);
// The same from the pieces' sums.
QList<IntentionData> generateByIntention(const QList<DayPieceSum>& sums,
                                         const ProjectServicable& projectService);
// The same from sums picked out of a list.
QList<IntentionData> generateByIntention(std::span<const DayPieceSum* const> sums,
                                         const ProjectServicable& projectService);

} // namespace kairu
