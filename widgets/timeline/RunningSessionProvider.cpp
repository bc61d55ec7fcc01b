/*
 * Feeds the running-session widget from two sources: the stored snapshot and a query for today's
 * focus seconds. Every request ends in generateEntry, which reads the snapshot and dates the
 * entry, and runs the query for index 0 alone. Placeholder and snapshot therefore always ask for
 * index 0, while a timeline runs through all indexes from 0.
 */
#include "widgets/timeline/RunningSessionProvider.h"

#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/AppGroupProjectService.h"
#include "app/store/ExtensionContext.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/SessionTaskQueryService.h"
#include "platform/time/Clock.h"

namespace kairu {

RunningSessionProvider::RunningSessionProvider(std::shared_ptr<Repository<RunningSessionModel>> snapshots,
                                               ContextLookup context,
                                               std::shared_ptr<Repository<QList<Project>>> projects,
                                               const Clock& clock)
    : m_snapshots(std::move(snapshots)), m_context(std::move(context)), m_projects(std::move(projects)),
      m_clock(clock)
{
}

RunningSessionProvider RunningSessionProvider::forExtension(const ExtensionContext& extension,
                                                            const Clock& clock)
{
    return RunningSessionProvider(runningSessionModelRepository(clock, extension.suite()),
                                  extension.contextLookup(), AppGroup::projectsRepository(), clock);
}

double RunningSessionProvider::todayTotalFocusSecond() const
{
    // The context is looked up on each call and not stored. An unset lookup and one that returns
    // null both end in a total of 0.
    Context* context = m_context ? m_context() : nullptr;
    if (!context)
        return 0;
    MainActorSessionTaskCoreDataRepository repository(*context, m_clock);
    const AppGroupProjectService projects(m_projects);
    // Declared after the repository and the category service it is built on, so it is destroyed
    // before them.
    SessionTaskQueryService queries(repository, projects, *context);
    return queries.getTodayTotalFocusSecond();
}

RunningSessionEntry RunningSessionProvider::generateEntry(int index) const
{
    // Later entries get 0 without touching the store, so a 0 there means that no total was asked
    // for, not that there was no focus today.
    const double total = index == 0 ? todayTotalFocusSecond() : 0.0;
    const RunningSessionModel model = m_snapshots->get();
    // The next local midnight by calendar day: 23 or 25 hours away on a day the clocks change.
    const QDateTime now = m_clock.now().toLocalTime();
    // At 14:00 on 3 May this is 4 May 00:00. At exactly 4 May 00:00 it is already 5 May 00:00, as
    // the day is always advanced by one.
    const QDateTime nextMidnight = now.date().addDays(1).startOfDay();
    return RunningSessionEntry{nextMidnight, model, total};
}

RunningSessionEntry RunningSessionProvider::placeholder(const TimelineProviderContext&)
{
    return generateEntry(0);
}

void RunningSessionProvider::getSnapshot(const TimelineProviderContext&,
                                         std::function<void(RunningSessionEntry)> completion)
{
    completion(generateEntry(0));
}

void RunningSessionProvider::getTimeline(const TimelineProviderContext&,
                                         std::function<void(Timeline<RunningSessionEntry>)> completion)
{
    Timeline<RunningSessionEntry> timeline;
    timeline.entries.reserve(timelineLength);
    for (int index = 0; index < timelineLength; ++index)
        timeline.entries.append(generateEntry(index));
    // As the entries are dated at the coming midnight, the host is due to ask again once that
    // midnight has passed.
    timeline.policy = TimelineReloadPolicy::atEnd();
    completion(std::move(timeline));
}

} // namespace kairu
