#pragma once

#include "app/analytics/types/Series.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <span>

namespace kairu {

struct DayPieceSum;
class ProjectServicable;

// The calendar days from `startDate`'s local day up to, not including, `endDate`'s; 0 for an inverted period.
qint64 stackedSeriesDayCount(const QDateTime& startDate, const QDateTime& endDate);

// The period's stacked bars: one series per category the pieces name (as the service answers their ids, so an
// id it no longer knows adds to its fallback category) and the break series titled "REST_KEY_SESSION" in the
// break grey, always there and always last; each holds seconds per day of the period. A break adds its whole
// length, anything else its length less its pauses; a piece outside the period's days adds nothing. The
// categories come by title (plain case-sensitive order), equal titles by category id.
QList<Series> generateStackedSeries(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                    const QDateTime& startDate, const QDateTime& endDate,
                                    const ProjectServicable& projectService);
// The same from sums whose day indices count from the period's first day.
QList<Series> generateStackedSeries(const QList<DayPieceSum>& sums, qint64 dayCount,
                                    const ProjectServicable& projectService);
// The same from sums picked out of a list.
QList<Series> generateStackedSeries(std::span<const DayPieceSum* const> sums, qint64 dayCount,
                                    const ProjectServicable& projectService);

} // namespace kairu
