#include "app/store/ProjectSuggestionBoxVariant.h"

#include "app/model/project/ProjectServicable.h"

namespace kairu {

namespace {

constexpr int typeaheadLimit = 6;

} // namespace

const Project* ProjectSuggestionBoxVariant::existingProject() const
{
    const auto* row = std::get_if<ExistingProject>(&m_value);
    return row ? &row->project : nullptr;
}

const QString* ProjectSuggestionBoxVariant::addNewProjectQuery() const
{
    const auto* row = std::get_if<AddNewProject>(&m_value);
    return row ? &row->query : nullptr;
}

QList<ProjectSuggestionBoxVariant> fetchProjectTypeahead(const ProjectServicable& projectService,
                                                         const QString& query)
{
    const QList<Project> matches = query.isEmpty()
                                       ? projectService.getActiveProjects(typeaheadLimit)
                                       : projectService.getActiveProjectWith(query, typeaheadLimit);
    QList<ProjectSuggestionBoxVariant> rows;
    for (const Project& project : matches)
        rows.append(ProjectSuggestionBoxVariant::ExistingProject{project});
    if (!query.isEmpty())
        rows.append(ProjectSuggestionBoxVariant::AddNewProject{query});
    return rows;
}

} // namespace kairu
