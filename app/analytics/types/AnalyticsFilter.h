#pragma once

#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskType.h"

#include <QSet>
#include <QString>

namespace kairu {

// The analytics screens' filters as a plain value, taken from the analytics menu on the GUI thread, so work
// on another thread reads a copy and never the menu.
struct AnalyticsFilter
{
    QSet<QString> projectIdsToHide;
    QSet<SessionTaskType> sessionTaskTypeToHide;
    // Only sessions with notes; the summaries narrow their list by it, the session filter ignores it.
    bool notesOnly = false;

    // Breaks show unless the break pseudo-category is hidden.
    bool hasBreak() const { return !projectIdsToHide.contains(REST_KEY); }
    bool hasProjectToFilter() const { return !projectIdsToHide.isEmpty(); }
    bool hasTaskTypeToFilter() const { return !sessionTaskTypeToHide.isEmpty(); }
    bool hasNoFilter() const { return !hasProjectToFilter() && !hasTaskTypeToFilter() && !notesOnly; }

    friend bool operator==(const AnalyticsFilter&, const AnalyticsFilter&) = default;
};

} // namespace kairu
