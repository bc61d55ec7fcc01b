#pragma once

#include "app/analytics/types/ProjectSummary.h"

#include <optional>

namespace kairu {

// A category's row of a period beside the same category's row of the period before, when it had one.
struct ProjectSummaryWithPrev
{
    ProjectSummary projectSummary;
    std::optional<ProjectSummary> prevProjectSummary;

    friend bool operator==(const ProjectSummaryWithPrev&, const ProjectSummaryWithPrev&) = default;
};

} // namespace kairu
