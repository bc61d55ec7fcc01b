/*
 * Gives capped and title-filtered views of the active categories. The cut comes after the filter,
 * so a limit counts matches.
 */
#include "app/model/project/ProjectServicable.h"

namespace kairu {

namespace {

QList<Project> limited(QList<Project> list, std::optional<int> limit)
{
    // Zero or a negative limit empties the list; the size test keeps resize from padding a shorter
    // one.
    if (limit && list.size() > std::max(*limit, 0))
        list.resize(std::max(*limit, 0));
    return list;
}

} // namespace

QList<Project> ProjectServicable::getActiveProjects(std::optional<int> limit) const
{
    return limited(activeProjects(), limit);
}

QList<Project> ProjectServicable::getActiveProjectWith(const QString& titleContains,
                                                       std::optional<int> limit) const
{
    // Every title contains the empty text, so without this an empty query would match them all.
    if (titleContains.isEmpty())
        return {};
    const QString query = titleContains.toLower();
    QList<Project> out;
    for (const Project& p : activeProjects())
        if (p.title.toLower().contains(query))
            out.append(p);
    return limited(out, limit);
}

} // namespace kairu
