/*
 * Works a filter out into flags once, then decides from them whether a session's type and category
 * let it through.
 */
#include "app/analytics/SessionTaskFilterRule.h"

#include "app/model/project/ProjectServicable.h"

namespace kairu {

SessionTaskFilterRule::SessionTaskFilterRule(const AnalyticsFilter& filter,
                                             const ProjectServicable* categories)
    : m_filter(filter), m_categories(categories), m_anyTypeHidden(filter.hasTaskTypeToFilter()),
      m_breaksShown(filter.hasBreak()), m_anyCategoryHidden(filter.hasProjectToFilter())
{
    for (const SessionTaskType type : filter.sessionTaskTypeToHide) {
        // A type beyond the array gets no flag; `passes` looks it up in the filter's own list
        // instead.
        if (size_t(type) < m_typeHidden.size())
            m_typeHidden[size_t(type)] = true;
    }
    m_passesAll = !m_anyTypeHidden && !m_anyCategoryHidden;
}

bool SessionTaskFilterRule::passes(SessionTaskType type, const QString& projectId) const
{
    // Breaks never look at their category, so only the others pay for the look-up.
    return passes(type, type != SessionTaskType::rest && hidesCategory(projectId));
}

bool SessionTaskFilterRule::passes(SessionTaskType type, bool categoryHidden) const
{
    const bool isBreak = type == SessionTaskType::rest;
    const bool typeHidden = size_t(type) < m_typeHidden.size()
                                ? m_typeHidden[size_t(type)]
                                : m_filter.sessionTaskTypeToHide.contains(type);
    if (typeHidden)
        return false;
    // Reached when the break type itself is not hidden: hiding another type still drops the
    // breaks.
    if (m_anyTypeHidden && isBreak)
        return false;
    // `categoryHidden` never decides about a break; `m_breaksShown` does.
    if (m_breaksShown)
        return isBreak || !categoryHidden;
    return !isBreak && !categoryHidden;
}

bool SessionTaskFilterRule::hidesCategory(const QString& projectId) const
{
    if (!m_anyCategoryHidden)
        return false;
    // Without a service the stored id is compared as it is. With one it is resolved first, so a
    // session whose category is unknown is hidden or shown with the fallback category.
    if (!m_categories)
        return m_filter.projectIdsToHide.contains(projectId);
    return m_filter.projectIdsToHide.contains(
        m_categories->getProjectFromProjectIdFallbackToActiveIfNotExists(projectId).id);
}

} // namespace kairu
