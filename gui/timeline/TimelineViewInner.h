#pragma once

#include "app/analytics/types/AnalyticsSummary.h"

#include <QWidget>

namespace kairu {

class ViewContext;

// The summary block at the head of a period's timeline: the overview cells and the total-focus pill, both
// built by the analytics screens' builders. The comparison with the previous period shows unless the period
// is the current one.
class TimelineViewInner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 12;

    TimelineViewInner(const ViewContext& context, const AnalyticsSummary& analyticsSummary,
                      bool isDateInCurrentPeriod, QWidget* parent = nullptr);
};

} // namespace kairu
