#pragma once

#include "app/analytics/AnalyticsPeriodViewModel.h"

namespace kairu {

// The daily analytics screen's period: the local day of the given date, against the day before.
class AnalyticsDetailViewContainerViewModel final : public AnalyticsPeriodViewModel
{
    Q_OBJECT

public:
    AnalyticsDetailViewContainerViewModel(const QDateTime& date, const AnalyticsPeriodServices& services,
                                          QObject* parent = nullptr);
};

} // namespace kairu
