#pragma once

#include "app/analytics/types/AnalyticsFilter.h"
#include "app/model/session/SessionTaskType.h"

#include <QString>
#include <array>

namespace kairu {

class ProjectServicable;

// The analytics filters' rule for sessions with the filter's flags read once, for lists of many records: a
// hidden type drops a record, any hidden type also drops every break, and a break is judged by the break
// pseudo-category alone, never by the category it carries.
class SessionTaskFilterRule
{
public:
    // With `categories`, a stored category id is judged as the category it is shown under, so the sessions
    // of a deleted category go with the category standing in for it; without, as stored.
    explicit SessionTaskFilterRule(const AnalyticsFilter& filter,
                                   const ProjectServicable* categories = nullptr);

    bool passes(SessionTaskType type, const QString& projectId) const;
    // The same when the caller already knows whether the record's category is hidden.
    bool passes(SessionTaskType type, bool categoryHidden) const;
    bool hidesCategory(const QString& projectId) const;
    bool hidesAnyCategory() const { return m_anyCategoryHidden; }
    // Whether every record passes, whatever its type and category.
    bool passesAll() const { return m_passesAll; }

private:
    const AnalyticsFilter& m_filter;
    const ProjectServicable* m_categories;
    std::array<bool, 5> m_typeHidden{};
    bool m_anyTypeHidden = false;
    bool m_breaksShown = true;
    bool m_anyCategoryHidden = false;
    bool m_passesAll = true;
};

} // namespace kairu
