#pragma once

#include "app/model/project/Project.h"

#include <variant>

namespace kairu {

// One row of the category suggestions: an existing category, or the typed text offered as a new one. The
// cases keep this order.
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

    // The same case with an equal payload: the whole category record, or the query as typed.
    friend bool operator==(const ProjectSuggestionBoxVariant&, const ProjectSuggestionBoxVariant&) = default;
    // The case (0 for an existing category, 1 for a new one), then the payload's own hash.
    friend size_t qHash(const ProjectSuggestionBoxVariant& row, size_t seed = 0) { return row.hash(seed); }

private:
    size_t hash(size_t seed) const;

    Value m_value;
};

class ProjectServicable;

// The category suggestions for typed text: with text, up to six active categories whose title contains it
// (ignoring case) and then the row that creates a category from the text as typed; without text, the
// first six active categories. Spaces count as text.
QList<ProjectSuggestionBoxVariant> fetchProjectTypeahead(const ProjectServicable& projectService,
                                                         const QString& query);

} // namespace kairu
