/*
 * Keeps the project list in memory along with the id map, the sorted active list and the archived
 * list derived from it. A changed list goes from setProjects through the debouncer to
 * invalidateProjects, which rebuilds the derived forms, settles the selection and then saves.
 * Lookups by id and name read the derived forms, so they answer from the previous list until that
 * invalidation has run. The constructor takes the same path once, without the delay.
 */
#include "app/store/ProjectService.h"

#include "app/automation/types/AppShortcutsUpdatable.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/design/types/ToastManagable.h"
#include "app/store/ProjectLookup.h"
#include "app/store/ProjectRepository.h"
#include "platform/defaults/DiskValueStorage.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/TerminationFlush.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/WhenFinished.h"

#include <QCoreApplication>
#include <algorithm>

namespace kairu {

namespace {

// Keeps the order of the given list, unlike the active list, which is sorted by its order field.
QList<Project> archived(const QList<Project>& projects)
{
    QList<Project> out;
    for (const Project& project : projects)
        if (project.status == ProjectStatus::archived)
            out.append(project);
    return out;
}

} // namespace

// Null hooks are replaced by do-nothing objects, so later calls need no check; the toast queue
// stays a plain pointer that may be null and is tested at use. The debouncer's callback captures
// this, and the debouncer is the last member declared, so it is destroyed before the members that
// callback touches.
ProjectService::ProjectService(std::shared_ptr<ProjectRepositable> repository,
                               std::shared_ptr<Repository<QList<Project>>> appGroupRepository,
                               std::shared_ptr<Repository<QString>> activeProjectIdRepository,
                               Scheduler& scheduler, std::shared_ptr<UserDefaults> standardDefaults,
                               std::shared_ptr<WidgetTimelineReloadable> widgetReloader,
                               std::shared_ptr<AppShortcutsUpdatable> shortcutsUpdater,
                               ToastManagable* toastQueue, QObject* parent)
    : QObject(parent), m_repository(std::move(repository)),
      m_appGroupRepository(std::move(appGroupRepository)),
      m_activeProjectIdRepository(std::move(activeProjectIdRepository)),
      m_standardDefaults(std::move(standardDefaults)),
      m_widgetReloader(widgetReloader ? std::move(widgetReloader)
                                      : std::make_shared<NullWidgetTimelineReloader>()),
      m_shortcutsUpdater(shortcutsUpdater ? std::move(shortcutsUpdater)
                                          : std::make_shared<NullAppShortcutsUpdater>()),
      m_toastQueue(toastQueue),
      m_invalidateCachePublisher(scheduler, invalidationDelay,
                                 [this](const QList<Project>& projects) { invalidateProjects(projects); })
{
    // The members are filled directly rather than through the setters, so loading schedules no
    // delayed invalidation.
    m_projects = m_repository->getAllProjects();

    const QString selectedId = m_activeProjectIdRepository->get();
    // The search covers the whole list, so an archived project can be restored as the selected
    // one. An id that is not found falls back to the first stored project.
    const auto selected = std::find_if(m_projects.cbegin(), m_projects.cend(),
                                       [&](const Project& project) { return project.id == selectedId; });
    if (selected != m_projects.cend())
        m_activeProject = *selected;
    else if (!m_projects.isEmpty())
        m_activeProject = m_projects.first();
    else // an empty stored list: the default category stands in until one exists
        m_activeProject = Project::makeDefault();

    m_activeProjectMap = projectsToDict(m_projects);
    m_activeProjects = sortedActiveProjects(m_projects);
    m_archivedProjects = archived(m_projects);
    (void)m_appGroupRepository->save(m_projects);
    // Called directly instead of through the debouncer, so the derived forms and the saved
    // selection id are settled when construction ends.
    invalidateProjects(m_projects);
    // A quit must not leave the last change only in memory.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            // The order matters: the waiting invalidation hands its list to the stores first, and
            // the flush then forces it out. Flushing first would miss that list.
            invalidateNow();
            flushEveryPendingWrite();
        });
}

ProjectService::~ProjectService() = default;

void ProjectService::setProjects(const QList<Project>& projects)
{
    // The new list is in place before the signal, so a slot that reads projects() sees it. The
    // signal goes out even for an equal list; the comparison with the old one holds back only the
    // rebuild and the writes.
    const QList<Project> old = std::exchange(m_projects, projects);
    Q_EMIT projectsChanged(m_projects);
    if (old != m_projects)
        m_invalidateCachePublisher.send(m_projects);
}

void ProjectService::setActiveProjects(const QList<Project>& projects)
{
    m_activeProjects = projects;
    Q_EMIT activeProjectsChanged(m_activeProjects);
}

void ProjectService::setArchivedProjects(const QList<Project>& projects)
{
    m_archivedProjects = projects;
    Q_EMIT archivedProjectsChanged(m_archivedProjects);
}

// The signal precedes the write of the id, so a directly connected slot that reads the key still
// finds the previous id.
void ProjectService::setActiveProject(const Project& project)
{
    m_activeProject = project;
    Q_EMIT activeProjectChanged(m_activeProject);
    m_standardDefaults->setString(activeProjectIdKey, m_activeProject.id);
}

void ProjectService::setActiveProjectMap(const QHash<QString, Project>& map)
{
    m_activeProjectMap = map;
    Q_EMIT activeProjectMapChanged(m_activeProjectMap);
}

void ProjectService::invalidateProjects(const QList<Project>& projects)
{
    // The map must be replaced first, because the reselection below looks up the current id in it.
    // That lookup also swaps m_activeProject for the copy in the new list, so a changed title
    // reaches the selection.
    setActiveProjectMap(projectsToDict(projects));
    setActiveProjects(sortedActiveProjects(projects));
    setArchivedProjects(archived(projects));
    // A current category deleted meanwhile (here or on another device) gives way to the default one, so
    // that nothing is filed under a category that no longer exists.
    setActiveProject(getProjectFromProjectId(m_activeProject.id).value_or(defaultProject()));
    // A future can end without a result, for example when cancelled, and reading one then is
    // invalid; hence the count is checked before the result.
    whenFinished(m_repository->saveProjects(projects), this, [this](const QFuture<SaveResult>& written) {
        if (written.resultCount() > 0 && !written.result())
            reportWriteFailure(written.result().error());
    });
    // The widgets are asked to reload only after the app-group save reports success; otherwise
    // they would be refreshed without a new list to show.
    if (m_appGroupRepository->save(projects))
        m_widgetReloader->reloadAllTimelines();
    else
        diskstorage::printStorageFailed();
    m_shortcutsUpdater->updateAppShortcutParameters();
}

void ProjectService::invalidateNow()
{
    m_invalidateCachePublisher.flush();
}

void ProjectService::reportWriteFailure(const StorageError& error)
{
    // The writer has logged it and keeps the list for its next try; the user hears of it here.
    if (m_toastQueue)
        m_toastQueue->add(ToastMessage{
            QStringLiteral("Something went wrong"),
            LocalizedKey{QStringLiteral("The categories could not be saved: %1"), {error.message}},
            {}});
}

void ProjectService::reset()
{
    // This replaces the list but not the derived forms, which describe the old list until the
    // invalidation runs, so the selection is set here directly. If the list already equals the
    // default one, no invalidation is scheduled, yet the selection still moves back to its first
    // project.
    setProjects(DEFAULT_PROJECT());
    if (!m_projects.isEmpty())
        setActiveProject(m_projects.first());
}

std::optional<Project> ProjectService::getProjectFromProjectName(const QString& name) const
{
    // Searching the sorted active list means that of two equal titles the one with the lower order
    // is returned. An archived project is not found by name, though its id still resolves through
    // the map.
    return firstProjectNamed(m_activeProjects, name);
}

Project ProjectService::getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const
{
    return getProjectFromProjectId(id).value_or(m_activeProject);
}

std::optional<Project> ProjectService::getProjectFromProjectId(const QString& id) const
{
    const auto it = m_activeProjectMap.constFind(id);
    if (it == m_activeProjectMap.constEnd())
        return std::nullopt;
    return *it;
}

Project ProjectService::getProjectFromProjectIdOrProjectName(const std::optional<QString>& projectId,
                                                             const std::optional<QString>& projectName) const
{
    // An id that is given but unknown does not end the search. With an id absent from the map and
    // the name " work ", the lookup goes on to the name and finds an active project titled "Work";
    // if that fails too, the selection is returned.
    if (projectId)
        if (auto project = getProjectFromProjectId(*projectId))
            return *project;
    if (projectName)
        if (auto project = getProjectFromProjectName(*projectName))
            return *project;
    return m_activeProject;
}

Project ProjectService::defaultProject() const
{
    // Reads m_projects rather than the derived lists, so it is right even before an invalidation.
    // The fallback is a fresh value that is not added to the list.
    for (const Project& project : m_projects)
        if (project.isDefault())
            return project;
    return Project::makeDefault();
}

ui::NamedColor ProjectService::mutedPrimaryColor() const
{
    constexpr double whiteOpacity = 0.15;
    const auto whitened = [](const QColor& color) {
        // Each channel moves 15 % of the way to white: 0 becomes 0.15, 0.6 becomes 0.6 * 0.85 +
        // 0.15 = 0.66, and 1 stays 1. Alpha is passed through as it was.
        const auto over = [](double channel) { return channel * (1 - whiteOpacity) + whiteOpacity; };
        return QColor::fromRgbF(float(over(color.redF())), float(over(color.greenF())),
                                float(over(color.blueF())), color.alphaF());
    };
    const ui::NamedColor base = primaryColor();
    return {whitened(base.light), whitened(base.dark)};
}

QHash<QString, Project> ProjectService::projectsToDict(const QList<Project>& projects)
{
    QHash<QString, Project> map;
    // QHash::insert overwrites an existing value, so without the check the last project of a
    // repeated id would win.
    for (const Project& project : projects)
        if (!map.contains(project.id)) // the first of a repeated id stays
            map.insert(project.id, project);
    return map;
}

QList<Project> ProjectService::sortedActiveProjects(const QList<Project>& projects)
{
    // The namespace is spelled out because the class has its own activeProjects(), which would
    // hide the free function.
    QList<Project> active = kairu::activeProjects(projects);
    // A missing order sorts level with 0, and stability keeps such ties in list order: A with 2, B
    // with none and C with 0 come out as B, C, A.
    std::stable_sort(active.begin(), active.end(), [](const Project& a, const Project& b) {
        return a.order.value_or(0) < b.order.value_or(0);
    });
    return active;
}

std::unique_ptr<ProjectService> generateMockProjectService(Scheduler& scheduler,
                                                           std::shared_ptr<UserDefaults> standardDefaults,
                                                           const QList<Project>& projects)
{
    // No hooks or toast queue are passed on, so the constructor's do-nothing hooks apply and a
    // failed write shows no toast. The selected id is still written to the given defaults.
    auto storage = std::make_shared<InMemoryRepository<QList<Project>>>(projects, DEFAULT_PROJECT());
    return std::make_unique<ProjectService>(
        std::make_shared<ProjectRepository>(storage),
        std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{}, QList<Project>{}),
        std::make_shared<InMemoryRepository<QString>>(QString(), QString()), scheduler,
        std::move(standardDefaults));
}

} // namespace kairu
