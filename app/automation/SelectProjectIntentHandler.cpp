/*
 * Serves the two questions of the category widget's configuration: which choices stand, and which
 * can be offered. Resolving works on the intent alone, while the options are read from the app
 * group's list on each call.
 */
#include "app/automation/SelectProjectIntentHandler.h"

#include "app/store/AppGroupProjectService.h"

namespace kairu {

SelectProjectIntentHandler::SelectProjectIntentHandler(
    std::shared_ptr<Repository<QList<Project>>> projectsRepository)
    : m_projectsRepository(std::move(projectsRepository))
{
}

QList<ProjectWidgetModelResolutionResult>
SelectProjectIntentHandler::resolveProject(const SelectProjectIntent& intent)
{
    // Nothing chosen yet reads as one empty choice, so the widget shows its own default.
    if (!intent.project)
        return {ProjectWidgetModelResolutionResult::success(ProjectWidgetModel(QString(), QString()))};
    // A choice that is present but empty gives an empty result list, unlike no choice at all.
    // Models are not looked up, so one for a category archived since still succeeds.
    QList<ProjectWidgetModelResolutionResult> results;
    for (const ProjectWidgetModel& model : *intent.project)
        results.append(ProjectWidgetModelResolutionResult::success(model));
    return results;
}

QFuture<QList<ProjectWidgetModel>>
SelectProjectIntentHandler::provideProjectOptionsCollection(const SelectProjectIntent&)
{
    const AppGroupProjectService projects(m_projectsRepository);
    QList<ProjectWidgetModel> models;
    for (const Project& project : projects.activeProjects()) {
        ProjectWidgetModel model(project.id, project.title);
        model.title = project.title;
        models.append(std::move(model));
    }
    return QtFuture::makeReadyFuture(models);
}

} // namespace kairu
