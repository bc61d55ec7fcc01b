#pragma once

#include "app/engine/RunningSessionModel.h"
#include "app/model/project/Project.h"
#include "app/store/ContextLookup.h"
#include "platform/defaults/Repository.h"
#include "platform/widgetkit/TimelineProvider.h"
#include "widgets/timeline/RunningSessionEntry.h"

#include <QList>
#include <memory>

namespace kairu {

class Clock;
class Context;
class ExtensionContext;

// The running-session widget's entries, made from what the app last wrote: the snapshot in the app group's
// suite and today's focus total from the shared store. Five entries per timeline, all dated at the next local
// midnight; only the first carries the total, so the store is asked once per timeline. Renewed after them.
// Keeps nothing between calls. GUI thread.
class RunningSessionProvider final : public TimelineProvider<RunningSessionEntry>
{
public:
    static constexpr int timelineLength = 5;

    // `context` gives the read-only main context at each timeline; none (no store to read) gives a total of
    // 0.
    RunningSessionProvider(std::shared_ptr<Repository<RunningSessionModel>> snapshots, ContextLookup context,
                           std::shared_ptr<Repository<QList<Project>>> projects, const Clock& clock);
    // Over the extension's suite and store.
    static RunningSessionProvider forExtension(const ExtensionContext& extension, const Clock& clock);

    RunningSessionEntry generateEntry(int index) const;

    RunningSessionEntry placeholder(const TimelineProviderContext& context) override;
    void getSnapshot(const TimelineProviderContext& context,
                     std::function<void(RunningSessionEntry)> completion) override;
    void getTimeline(const TimelineProviderContext& context,
                     std::function<void(Timeline<RunningSessionEntry>)> completion) override;

private:
    double todayTotalFocusSecond() const;

    std::shared_ptr<Repository<RunningSessionModel>> m_snapshots;
    ContextLookup m_context;
    std::shared_ptr<Repository<QList<Project>>> m_projects;
    const Clock& m_clock;
};

} // namespace kairu
