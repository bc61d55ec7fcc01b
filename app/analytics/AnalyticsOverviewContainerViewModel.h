#pragma once

#include "app/analytics/AnalyticsPeriodViewModel.h"
#include "app/analytics/types/AnalyticsDateRange.h"

namespace kairu {

// The weekly, monthly and custom analytics screens' period: from `firstDate` to `lastDate` as given, against
// the same span before it.
class AnalyticsOverviewContainerViewModel final : public AnalyticsPeriodViewModel
{
    Q_OBJECT

public:
    AnalyticsOverviewContainerViewModel(const AnalyticsDateRange& type, const QDateTime& firstDate,
                                        const QDateTime& lastDate, const AnalyticsPeriodServices& services,
                                        QObject* parent = nullptr);

    const AnalyticsDateRange& type() const { return m_type; }

private:
    AnalyticsDateRange m_type;
};

} // namespace kairu
