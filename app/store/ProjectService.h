#pragma once

#include "app/model/project/ColorHash.h"
#include "app/model/project/ProjectServicable.h"
#include "app/shell/types/MainActorResettable.h"
#include "app/store/LegacyHasActiveProject.h"
#include "app/store/ProjectRepositable.h"
#include "platform/color/NamedColor.h"
#include "platform/defaults/Repository.h"
#include "platform/time/Debouncer.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace kairu {

class AppShortcutsUpdatable;
class Scheduler;
class ToastManagable;
class UserDefaults;
class WidgetTimelineReloadable;

// The app's one owner of the category list at run time, on the GUI thread. It publishes the list and its
// derived forms, answers lookups by id and name, and after each change of `projects` (50 ms after the last
// of a burst) rebuilds the derived lists and writes the list to the category file and the app-group copy,
// then asks the widgets to reload and the automation shortcuts to refresh. Categories change only through
// events: the event log assigns the new list to `projects` and has it written at once (invalidateNow). The
// category file is written in the background; a write that fails is logged and shown as an error toast,
// and the list is written again later. When the application quits, a waiting invalidation runs and the
// files are written before it ends.
class ProjectService : public QObject,
                       public ProjectServicable,
                       public LegacyHasActiveProject,
                       public MainActorResettable
{
    Q_OBJECT
    Q_PROPERTY(QList<Project> projects READ projects WRITE setProjects NOTIFY projectsChanged)
    Q_PROPERTY(QList<Project> activeProjects READ activeProjects WRITE setActiveProjects NOTIFY
                   activeProjectsChanged)
    Q_PROPERTY(QList<Project> archivedProjects READ archivedProjects WRITE setArchivedProjects NOTIFY
                   archivedProjectsChanged)
    Q_PROPERTY(Project activeProject READ activeProject WRITE setActiveProject NOTIFY activeProjectChanged)

public:
    // The standard-domain key of the selected category's id.
    inline static const QString activeProjectIdKey = QStringLiteral("sessionActiveProjectId");
    static constexpr Scheduler::Duration invalidationDelay{50};

    // Loads the list and the selected category, writes the app-group copy and runs the first invalidation
    // at once. The selected id goes to `standardDefaults`; the two hooks default to doing nothing.
    ProjectService(std::shared_ptr<ProjectRepositable> repository,
                   std::shared_ptr<Repository<QList<Project>>> appGroupRepository,
                   std::shared_ptr<Repository<QString>> activeProjectIdRepository, Scheduler& scheduler,
                   std::shared_ptr<UserDefaults> standardDefaults,
                   std::shared_ptr<WidgetTimelineReloadable> widgetReloader = nullptr,
                   std::shared_ptr<AppShortcutsUpdatable> shortcutsUpdater = nullptr,
                   ToastManagable* toastQueue = nullptr, QObject* parent = nullptr);
    ~ProjectService() override;

    // The whole list in stored order. Assigning a list that differs schedules an invalidation.
    QList<Project> projects() const override { return m_projects; }
    void setProjects(const QList<Project>& projects) override;
    // Active categories by `order` (none counts as 0), stable.
    QList<Project> activeProjects() const override { return m_activeProjects; }
    void setActiveProjects(const QList<Project>& projects) override;
    QList<Project> archivedProjects() const { return m_archivedProjects; }
    void setArchivedProjects(const QList<Project>& projects);
    Project activeProject() const override { return m_activeProject; }
    // Also writes the id under "sessionActiveProjectId".
    void setActiveProject(const Project& project);
    // Every category by id, archived ones included; the first of a repeated id.
    QHash<QString, Project> activeProjectMap() const { return m_activeProjectMap; }
    void setActiveProjectMap(const QHash<QString, Project>& map);

    // Rebuilds the derived lists from `projects`, re-selects the active category and writes the stores.
    void invalidateProjects(const QList<Project>& projects);
    // Runs the invalidation a change is waiting for now, so its list is handed to the stores at once.
    void invalidateNow();
    // Back to the default category alone, selected; the stores follow with the next invalidation.
    void reset() override;

    // The active category whose title equals `name`, both lower-cased and trimmed.
    std::optional<Project> getProjectFromProjectName(const QString& name) const override;
    Project getProjectFromProjectIdFallbackToActiveIfNotExists(const QString& id) const override;
    std::optional<Project> getProjectFromProjectId(const QString& id) const;
    // By id, else by name, else the selected category.
    Project getProjectFromProjectIdOrProjectName(const std::optional<QString>& projectId,
                                                 const std::optional<QString>& projectName) const;
    // The stored default category, or a new one titled "General".
    Project defaultProject() const;

    // The selected category's colour; grey while the break category is selected.
    ui::NamedColor primaryColor() const { return m_activeProject.color(); }
    // Text on the category colour is white, whatever the category.
    ui::NamedColor primaryTextColor() const { return ColorHash::textColor(); }
    // `primaryColor` under a layer of white at 15 % opacity.
    ui::NamedColor mutedPrimaryColor() const;

    static QHash<QString, Project> projectsToDict(const QList<Project>& projects);
    static QList<Project> sortedActiveProjects(const QList<Project>& projects);

Q_SIGNALS:
    void projectsChanged(const QList<Project>& projects);
    void activeProjectsChanged(const QList<Project>& projects);
    void archivedProjectsChanged(const QList<Project>& projects);
    void activeProjectChanged(const Project& project);
    void activeProjectMapChanged(const QHash<QString, Project>& map);

private:
    void reportWriteFailure(const StorageError& error);

    std::shared_ptr<ProjectRepositable> m_repository;
    std::shared_ptr<Repository<QList<Project>>> m_appGroupRepository;
    std::shared_ptr<Repository<QString>> m_activeProjectIdRepository;
    std::shared_ptr<UserDefaults> m_standardDefaults;
    std::shared_ptr<WidgetTimelineReloadable> m_widgetReloader;
    std::shared_ptr<AppShortcutsUpdatable> m_shortcutsUpdater;
    ToastManagable* m_toastQueue;

    QList<Project> m_projects;
    QList<Project> m_activeProjects;
    QList<Project> m_archivedProjects;
    Project m_activeProject;
    QHash<QString, Project> m_activeProjectMap;

    Debouncer<QList<Project>> m_invalidateCachePublisher;
};

// A service over in-memory stores holding `projects`, for previews: it starts like the real one.
std::unique_ptr<ProjectService>
generateMockProjectService(Scheduler& scheduler, std::shared_ptr<UserDefaults> standardDefaults,
                           const QList<Project>& projects = DEFAULT_PROJECT());

} // namespace kairu
