#include "widgets/timeline/WindowSummary.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/GenerateStackedSeries.h"
#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/store/AppGroup.h"
#include "app/store/AppGroupProjectService.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ExtensionContext.h"

namespace kairu {

WindowSummarySource::WindowSummarySource(ContextLookup context,
                                         std::shared_ptr<Repository<QList<Project>>> projects,
                                         const Clock& clock)
    : m_context(std::move(context)), m_projects(std::move(projects)), m_clock(clock)
{
}

WindowSummarySource WindowSummarySource::forExtension(const ExtensionContext& extension, const Clock& clock)
{
    return WindowSummarySource(extension.contextLookup(), AppGroup::projectsRepository(), clock);
}

WindowSummary WindowSummarySource::summaryOfWindow(const QDateTime& start, const QDateTime& end) const
{
    // A fresh service per window: the app may have saved the list since the last entry.
    const AppGroupProjectService projectService(m_projects);
    QList<SessionTaskStruct> focus;
    if (Context* context = m_context ? m_context() : nullptr) {
        const BaseSessionTaskCoreDataRepository sessions(*context, m_clock);
        focus = toFocusSessionOnly(sessions.getSessionTaskIntersectingRange(start, end));
    }
    // One cut and one summing serve both figures: a second cut of the same records and bounds gives the same
    // pieces, and the widget remakes its timeline on every reload.
    const QList<DayPieceSum> sums =
        sumDayPieces(toBreakdownDayWrapper(focus, start, end, true), start.toLocalTime().date());
    WindowSummary summary;
    summary.data = generateStackedSeries(sums, stackedSeriesDayCount(start, end), projectService);
    summary.totalFocusSecond = getTotalFocusBreakAndMostActiveDay(sums).totalFocusSecond;
    return summary;
}

} // namespace kairu
