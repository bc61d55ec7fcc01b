#pragma once

#include "app/analytics/types/IntentionData.h"
#include "app/model/project/Project.h"

#include <QList>

namespace kairu {

// The focus of one category over a period; breaks are counted under the break category.
struct ProjectSummary
{
    Project project;
    double ratio = 0; // of the list's summed seconds, 0 to 1
    double totalSecond = 0;

    friend bool operator==(const ProjectSummary&, const ProjectSummary&) = default;
};

// A period's category rows and intention rows together.
struct ProjectSummaryAndByIntention
{
    QList<ProjectSummary> projectSummaries;
    QList<IntentionData> intentionSummaries;

    friend bool operator==(const ProjectSummaryAndByIntention&,
                           const ProjectSummaryAndByIntention&) = default;
};

} // namespace kairu
