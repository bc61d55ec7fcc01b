/*
 * Builds the suggestion rows for typed text and gives access to the payload of a row. A row holds
 * one of two cases, so one of the two accessors returns a pointer and the other null.
 */
#include "app/store/ProjectSuggestionBoxVariant.h"

#include "app/model/project/ProjectServicable.h"

namespace kairu {

namespace {

constexpr int typeaheadLimit = 6;

} // namespace

// The pointer refers into this row, so it must not outlive the row or be kept across an assignment
// to it.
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

size_t ProjectSuggestionBoxVariant::hash(size_t seed) const
{
    const size_t payload = std::visit(
        [](const auto& value) {
            // The branch is chosen at compile time because the two cases have different members; a
            // plain if would not compile for either.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>,
                                         ProjectSuggestionBoxVariant::ExistingProject>)
                return qHash(value.project);
            else
                return qHash(value.query);
        },
        m_value);
    return qHashMulti(seed, m_value.index(), payload);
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
    // The limit covers the matches alone, so typed text can give 6 + 1 = 7 rows, with the
    // new-project row last.
    if (!query.isEmpty())
        rows.append(ProjectSuggestionBoxVariant::AddNewProject{query});
    return rows;
}

} // namespace kairu
