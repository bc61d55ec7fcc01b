/*
 * Turns stored categories into entities by id, by typed text or by a list of comparators.
 * fromTriple() builds a comparator from outside text, test() applies it to one entity, and the
 * find combines such tests over suggestedEntities(). The repository handle is the only state, so
 * the queries need no order of calls.
 */
#include "app/automation/ProjectQuery.h"

#include "app/automation/LocalizedSearch.h"
#include "app/store/AppGroupProjectService.h"

#include <algorithm>

namespace kairu {

tl::expected<ProjectQuery::Comparator, QString>
ProjectQuery::Comparator::fromTriple(const QString& property, const QString& comparator, const QString& value)
{
    if (property != u"title")
        return tl::unexpected(
            QStringLiteral("categories are found by \"title\" only, not \"%1\"").arg(property));
    // Names are matched exactly, so "EqualTo" is refused.
    if (comparator == u"equalTo")
        return Comparator{Kind::equalTo, value};
    if (comparator == u"contains")
        return Comparator{Kind::contains, value};
    return tl::unexpected(QStringLiteral("no comparator \"%1\"").arg(comparator));
}

bool ProjectQuery::Comparator::test(const ProjectEntity& entity) const
{
    if (kind == Kind::equalTo)
        return entity.title == value;
    return localizedContains(entity.title, value, SearchStrength::primary);
}

ProjectQuery::ProjectQuery(std::shared_ptr<Repository<QList<Project>>> repository)
    : m_repository(std::move(repository))
{
}

QList<ProjectEntity> ProjectQuery::entities(const QStringList& identifiers) const
{
    QList<ProjectEntity> entities;
    entities.reserve(identifiers.size());
    // Results pair with `identifiers` by position: a fallback entry carries the id of the category
    // it fell back to, not the id asked for.
    for (const QString& id : identifiers)
        entities.append(toProjectEntity(
            AppGroupProjectService(m_repository).getProjectFromProjectIdFallbackToActiveIfNotExists(id)));
    return entities;
}

QList<ProjectEntity> ProjectQuery::suggestedEntities() const
{
    return toProjectEntities(AppGroupProjectService(m_repository).activeProjects());
}

QList<ProjectEntity> ProjectQuery::entities(const QString& matching) const
{
    QList<ProjectEntity> found;
    for (const Project& project : AppGroupProjectService(m_repository).activeProjects())
        if (localizedContains(project.title, matching, SearchStrength::secondary))
            found.append(toProjectEntity(project));
    return found;
}

QList<ProjectEntity> ProjectQuery::entities(const QList<Comparator>& comparators, Mode mode,
                                            std::optional<int> limit) const
{
    QList<ProjectEntity> found;
    for (const ProjectEntity& entity : suggestedEntities()) {
        // Checked before the test, so a limit of 0 finds nothing.
        if (limit && found.size() >= *limit)
            break;
        const auto holds = [&](const Comparator& comparator) { return comparator.test(entity); };
        // The empty list needs its own case because any_of over nothing is false, which would make
        // `or_` drop everything. For the title "Work" with equalTo "Work" and equalTo "Home",
        // `or_` keeps it and `and_` drops it.
        const bool kept = comparators.isEmpty() ||
                          (mode == Mode::and_ ? std::all_of(comparators.begin(), comparators.end(), holds)
                                              : std::any_of(comparators.begin(), comparators.end(), holds));
        if (kept)
            found.append(entity);
    }
    return found;
}

} // namespace kairu
