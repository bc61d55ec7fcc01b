#pragma once

#include "app/analytics/types/AnalyticsSummary.h"
#include "app/analytics/types/IntentionData.h"
#include "app/analytics/types/ProgressChart.h"
#include "app/analytics/types/Series.h"
#include "app/model/session/SessionTaskSelection.h"

#include <QList>

namespace kairu {

// Everything the analytics panes show of one period at once.
struct SessionStatisticSummary
{
    QList<Series> stackedSeriesData;
    QList<IntentionData> byIntention;
    QList<ProgressChart> progressChart;
    AnalyticsSummary analyticsSummary;
    // The sessions behind the filtered pieces, each once, picked out of the period's list rather than copied.
    SessionTaskSelection filteredSt;

    // Field by field, a not-a-number ratio equal to itself, so an unchanged summary compares equal.
    friend bool operator==(const SessionStatisticSummary& a, const SessionStatisticSummary& b);
};

// Which parts of a summary differ from another, compared as `==` does, so a view remakes only those.
struct SessionStatisticChanges
{
    bool stackedSeriesData = false;
    bool byIntention = false;
    bool progressChart = false;
    bool analyticsSummary = false;
    bool filteredSt = false;

    static SessionStatisticChanges between(const SessionStatisticSummary& a,
                                           const SessionStatisticSummary& b);
};

} // namespace kairu
