#pragma once

#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskType.h"

#include <QSet>
#include <QString>

namespace kairu {

// The analytics screens' category and session-type filters as a plain value, so work on another thread can
// take a copy made on the GUI thread.
struct AnalyticsFilter
{
    QSet<QString> projectIdsToHide;
    QSet<SessionTaskType> sessionTaskTypeToHide;

    // Breaks show unless the break pseudo-category is hidden.
    bool hasBreak() const { return !projectIdsToHide.contains(REST_KEY); }
    bool hasTaskTypeToFilter() const { return !sessionTaskTypeToHide.isEmpty(); }

    friend bool operator==(const AnalyticsFilter&, const AnalyticsFilter&) = default;
};

} // namespace kairu
