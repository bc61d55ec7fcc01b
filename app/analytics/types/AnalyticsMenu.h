#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/analytics/types/AnalyticsDateSelectable.h"
#include "app/analytics/types/AnalyticsFilter.h"

#include <QObject>

namespace kairu {

// The shared state of the analytics screen; so far only the selected period kind, which the analytics
// issue completes with its storage and pagers.
class AnalyticsMenu : public QObject, public AnalyticsDateSelectable
{
    Q_OBJECT

public:
    using PresetDate = AnalyticsPresetDate;

    static AnalyticsMenu& shared();

    AnalyticsDateRange selectedAnalyticsDateRange() const { return m_selectedAnalyticsDateRange; }
    // Makes the period kind current; selecting the current kind again still announces it.
    void setAnalyticsDateRange(const AnalyticsDateRange& range);
    // Selects the preset's period kind; the date it starts on comes with the analytics pagers.
    void mutateDateSelector(AnalyticsPresetDate preset) override;
    static AnalyticsDateRange dateRange(AnalyticsPresetDate preset);

    // The hidden categories and session types; nothing is hidden until the analytics screens set them.
    const AnalyticsFilter& filter() const { return m_filter; }
    void setFilter(const AnalyticsFilter& filter) { m_filter = filter; }

Q_SIGNALS:
    void selectedAnalyticsDateRangeChanged(const kairu::AnalyticsDateRange& range);

private:
    AnalyticsMenu() = default;

    AnalyticsDateRange m_selectedAnalyticsDateRange = AnalyticsDateRange::daily();
    AnalyticsFilter m_filter;
};

} // namespace kairu
