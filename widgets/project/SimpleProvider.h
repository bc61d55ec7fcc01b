#pragma once

#include "app/automation/types/LegacyIntent.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"
#include "platform/widgetkit/TimelineProvider.h"
#include "widgets/project/SimpleEntry.h"

#include <memory>

namespace kairu {

class Clock;

// The category widget's entries: the categories the configuration names, matched by id against the active
// ones of the list the app keeps in the app group, so a renamed category shows its new title and an archived
// or deleted one drops out. One entry per timeline, never renewed by itself: the app's reload after each
// change of its category list asks again. Keeps nothing between calls.
class SimpleProvider final : public IntentTimelineProvider<SimpleEntry, SelectProjectIntent>
{
public:
    // `projects` is the app group's category list.
    SimpleProvider(std::shared_ptr<Repository<QList<Project>>> projects, const Clock& clock);

    SimpleEntry placeholder(const TimelineProviderContext& context) override;
    // The samples, whatever the configuration.
    void getSnapshot(const SelectProjectIntent& configuration, const TimelineProviderContext& context,
                     std::function<void(SimpleEntry)> completion) override;
    void getTimeline(const SelectProjectIntent& configuration, const TimelineProviderContext& context,
                     std::function<void(Timeline<SimpleEntry>)> completion) override;

    // The active categories named by `configuration`, in its order; one named twice is listed twice.
    static QList<Project> resolve(const SelectProjectIntent& configuration, const QList<Project>& active);

private:
    std::shared_ptr<Repository<QList<Project>>> m_projects;
    const Clock& m_clock;
};

} // namespace kairu
