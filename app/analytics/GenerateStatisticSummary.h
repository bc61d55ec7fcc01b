#pragma once

#include "app/analytics/types/AnalyticsFilter.h"
#include "app/analytics/types/ProjectSummaryWithPrev.h"
#include "app/analytics/types/SessionStatisticSummary.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <span>

namespace kairu {

struct DayPieceSum;
class ProjectServicable;
class ProjectSnapshot;
class AnalyticsMenu;

// The pieces whose sessions pass the filter, in order; all of them when nothing is filtered.
QList<BreakdownDayWrapper<SessionTaskStruct>>
filterBreakdownByAnalyticsMenu(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                               const AnalyticsFilter& filter);
// The same over sums, which keep the category and type their sessions are filtered by.
QList<DayPieceSum> filterBreakdownByAnalyticsMenu(const QList<DayPieceSum>& sums,
                                                  const AnalyticsFilter& filter);

// The current period's category rows, each with the previous period's row of the same category id, if any;
// categories only the previous period has are left out.
QList<ProjectSummaryWithPrev>
generateProjectSummaryWithPrev(const QList<BreakdownDayWrapper<SessionTaskStruct>>& current,
                               const QList<BreakdownDayWrapper<SessionTaskStruct>>& previous,
                               const ProjectServicable& projectService);
QList<ProjectSummaryWithPrev> generateProjectSummaryWithPrev(const QList<DayPieceSum>& current,
                                                             const QList<DayPieceSum>& previous,
                                                             const ProjectServicable& projectService);
// The same from sums picked out of their lists.
QList<ProjectSummaryWithPrev> generateProjectSummaryWithPrev(std::span<const DayPieceSum* const> current,
                                                             std::span<const DayPieceSum* const> previous,
                                                             const ProjectServicable& projectService);

// Everything the analytics panes show of the period from `startDate` to `endDate` beside the one from
// `prevStartDate` to `startDate`. `st` and `prevSt` are the sessions fetched for each; they are cut to whole
// local days of their period, summed and summarised from the sums.
SessionStatisticSummary generateStatisticSummary(const ProjectSnapshot& projectService,
                                                 const QList<SessionTaskStruct>& st,
                                                 const QList<SessionTaskStruct>& prevSt,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& prevStartDate,
                                                 const AnalyticsFilter& filter);

// The same with the menu's filters and the service's categories as they are now. GUI thread only.
SessionStatisticSummary generateStatisticSummary(const ProjectServicable& projectService,
                                                 const QList<SessionTaskStruct>& st,
                                                 const QList<SessionTaskStruct>& prevSt,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& prevStartDate,
                                                 const AnalyticsMenu& analyticsMenu);

// The same from the periods' unfiltered sums, whose day indices count from each period's first local day, and
// the sessions with a piece in the current period. Pure: callable from any thread.
SessionStatisticSummary
generateStatisticSummary(const ProjectSnapshot& projectService, const QList<DayPieceSum>& sums,
                         const QList<DayPieceSum>& prevSums, const QList<SessionTaskStruct>& sessions,
                         const QDateTime& startDate, const QDateTime& endDate, const QDateTime& prevStartDate,
                         const AnalyticsFilter& filter);

// Whether no two of the sessions share an id.
bool hasDistinctIds(const QList<SessionTaskStruct>& sessions);
// The same, told whether the sessions' ids are distinct (`hasDistinctIds`), as a caller summarising one list
// under many filters knows: the filtered list is then not searched for repeats.
SessionStatisticSummary
generateStatisticSummary(const ProjectSnapshot& projectService, const QList<DayPieceSum>& sums,
                         const QList<DayPieceSum>& prevSums, const QList<SessionTaskStruct>& sessions,
                         const QDateTime& startDate, const QDateTime& endDate, const QDateTime& prevStartDate,
                         const AnalyticsFilter& filter, bool sessionIdsDistinct);

} // namespace kairu
