#pragma once

#include "app/model/project/Project.h"

#include <variant>

namespace kairu {

// One row of the category suggestions: an existing category, or the typed text offered as a new one.
class ProjectSuggestionBoxVariant
{
public:
    struct ExistingProject
    {
        Project project;
        friend bool operator==(const ExistingProject&, const ExistingProject&) = default;
    };
    struct AddNewProject
    {
        QString query;
        friend bool operator==(const AddNewProject&, const AddNewProject&) = default;
    };
    using Value = std::variant<ExistingProject, AddNewProject>;

    template <class Case>
    requires std::is_constructible_v<Value, Case> ProjectSuggestionBoxVariant(Case row)
        : m_value(std::move(row)) // NOLINT: a case is a row
    {
    }

    const Value& value() const { return m_value; }
    const Project* existingProject() const;
    const QString* addNewProjectQuery() const;

    friend bool operator==(const ProjectSuggestionBoxVariant&, const ProjectSuggestionBoxVariant&) = default;

private:
    Value m_value;
};

class ProjectServicable;

// The category suggestions for typed text: with text, up to six active categories whose title contains it
// (ignoring case) and then the row that creates a category from the text as typed; without text, the
// first six active categories. Spaces count as text.
QList<ProjectSuggestionBoxVariant> fetchProjectTypeahead(const ProjectServicable& projectService,
                                                         const QString& query);

} // namespace kairu
