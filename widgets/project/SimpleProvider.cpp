/*
 * Supplies the category widget with a single entry per request. For a timeline, the active
 * categories are read anew and handed with the configuration to resolve, which joins the two by
 * id. The placeholder and the snapshot bypass both and share one fixed pair of samples.
 */
#include "widgets/project/SimpleProvider.h"

#include "app/store/AppGroupProjectService.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace kairu {

const QList<Project>& default_project()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the language runs this initialisation once even if several threads arrive together.
    static const QList<Project> samples = [] {
        Project hello;
        hello.title = QStringLiteral("Hello");
        hello.hexColor = ColorHash::one;
        Project hello2;
        hello2.title = QStringLiteral("Hello2");
        hello2.hexColor = ColorHash::two;
        return QList<Project>{hello, hello2};
    }();
    return samples;
}

SimpleProvider::SimpleProvider(std::shared_ptr<Repository<QList<Project>>> projects, const Clock& clock)
    : m_projects(std::move(projects)), m_clock(clock)
{
}

SimpleEntry SimpleProvider::placeholder(const TimelineProviderContext&)
{
    return SimpleEntry{m_clock.now(), default_project()};
}

void SimpleProvider::getSnapshot(const SelectProjectIntent&, const TimelineProviderContext&,
                                 std::function<void(SimpleEntry)> completion)
{
    completion(SimpleEntry{m_clock.now(), default_project()});
}

QList<Project> SimpleProvider::resolve(const SelectProjectIntent& configuration, const QList<Project>& active)
{
    QList<Project> resolved;
    // Walking the picks rather than the active list is what keeps the user's order and repeats:
    // picks B, A, B against active A, B, C give B, A, B. An unset selection counts as an empty
    // one.
    for (const ProjectWidgetModel& model : configuration.project.value_or(QList<ProjectWidgetModel>())) {
        if (!model.identifier)
            continue;
        const auto found = std::find_if(active.cbegin(), active.cend(), [&](const Project& project) {
            return project.id == *model.identifier;
        });
        if (found != active.cend())
            resolved.append(*found);
    }
    return resolved;
}

void SimpleProvider::getTimeline(const SelectProjectIntent& configuration, const TimelineProviderContext&,
                                 std::function<void(Timeline<SimpleEntry>)> completion)
{
    const AppGroupProjectService projects(m_projects);
    Timeline<SimpleEntry> timeline;
    timeline.entries.append(SimpleEntry{m_clock.now(), resolve(configuration, projects.activeProjects())});
    timeline.policy = TimelineReloadPolicy::never();
    completion(std::move(timeline));
}

} // namespace kairu
