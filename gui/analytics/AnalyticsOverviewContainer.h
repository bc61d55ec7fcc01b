#pragma once

#include "app/analytics/AnalyticsOverviewPeriod.h"
#include "gui/analytics/AnalyticsPeriodContainer.h"

namespace kairu {

class AnalyticsOverviewContainerViewModel;
class AnalyticsOverviewDetail;
class MainWindowObserver;

// A week's, a month's or a custom run's page of the analytics screen: its view model, made with the
// container, reads the period and the one before it off the GUI thread and keeps the figures current; the
// overview pane shows them.
class AnalyticsOverviewContainer : public AnalyticsPeriodContainer
{
    Q_OBJECT

public:
    // Over the app's store; the context and the observer outlive the container.
    AnalyticsOverviewContainer(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                               const AnalyticsOverviewPeriod& period, QWidget* parent = nullptr);
    AnalyticsOverviewContainer(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                               const AnalyticsOverviewPeriod& period, const AnalyticsPeriodServices& services,
                               QWidget* parent = nullptr);

    // A transition slot's content for the period: the same period keeps its container and model.
    static ui::TransitionSlot::Content content(const ViewContext& context,
                                               MainWindowObserver& mainWindowObserver,
                                               const AnalyticsOverviewPeriod& period);
    // The identity of a period's pane: its kind and first day.
    static QString identity(const AnalyticsOverviewPeriod& period);

    AnalyticsOverviewContainerViewModel& viewModel() const;
    AnalyticsOverviewDetail* detail() const;

protected:
    QWidget* makePane(const SessionStatisticSummary& summary) override;
    bool updatePane(QWidget* pane, const SessionStatisticSummary& summary) override;

private:
    MainWindowObserver& m_mainWindowObserver;
};

} // namespace kairu
