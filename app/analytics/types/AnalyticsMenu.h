#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"

#include <QObject>

namespace kairu {

// The shared state of the analytics screen; so far only the selected period kind, which the analytics
// issue completes with its storage and pagers.
class AnalyticsMenu : public QObject
{
    Q_OBJECT

public:
    static AnalyticsMenu& shared();

    AnalyticsDateRange selectedAnalyticsDateRange() const { return m_selectedAnalyticsDateRange; }
    // Makes the period kind current; selecting the current kind again still announces it.
    void setAnalyticsDateRange(const AnalyticsDateRange& range);

Q_SIGNALS:
    void selectedAnalyticsDateRangeChanged(const kairu::AnalyticsDateRange& range);

private:
    AnalyticsMenu() = default;

    AnalyticsDateRange m_selectedAnalyticsDateRange = AnalyticsDateRange::daily();
};

} // namespace kairu
