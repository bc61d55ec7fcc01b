#pragma once

#include "app/analytics/types/ProjectSummary.h"

#include <QString>

namespace kairu {

// A category row with the stored category id its sums came under (the break key for breaks). A deleted
// category's row shows the category standing in for it, so two rows can show one category: the key tells
// them apart wherever rows of two lists are matched.
struct KeyedProjectSummary
{
    QString key;
    ProjectSummary summary;

    friend bool operator==(const KeyedProjectSummary&, const KeyedProjectSummary&) = default;
};

} // namespace kairu
