#pragma once

#include "app/analytics/KeyedProjectSummary.h"
#include "app/analytics/types/IntentionData.h"
#include "app/analytics/types/ProjectSummary.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace kairu {

// The order the statistics hand rows out in. Both sorts are stable.
namespace SummaryOrder {

// Negative, 0 or positive as `a` sorts before, with or after `b`: by Unicode code points after canonical
// composition, so the same text typed composed or decomposed compares equal.
int compareIds(const QString& a, const QString& b);

// Sorts texts in one fixed order (by `compareIds`, texts equal there by their UTF-16 units), so rows built
// from a hash map come out the same however the map laid them out.
// `slots` are numbers of texts `textOf` gives.
void sortKeys(std::vector<qsizetype>& slots, const std::function<const QString&(qsizetype)>& textOf);

// Larger total first; equal totals by the greater id first.
void sortIntentionData(QList<IntentionData>& rows);
// The break category's row last; the others by larger total first, equal totals by the greater category
// id first.
void sortProjectSummaries(QList<ProjectSummary>& rows);
void sortProjectSummaries(QList<KeyedProjectSummary>& rows);

} // namespace SummaryOrder

} // namespace kairu
