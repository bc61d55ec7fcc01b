#pragma once

#include "gui/analytics/AnalyticsPeriodContainer.h"

#include <QDateTime>

namespace kairu {

class AnalyticsDetailView;
class AnalyticsDetailViewContainerViewModel;
class MainWindowObserver;

// A day's page of the analytics screen: its view model, made with the container, reads the day and the day
// before it off the GUI thread and keeps the figures current; the day's detail view shows them.
class AnalyticsDetailViewContainer : public AnalyticsPeriodContainer
{
    Q_OBJECT

public:
    // `date` is any moment of the day. Over the app's store; the context and the observer outlive the
    // container.
    AnalyticsDetailViewContainer(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                                 const QDateTime& date, QWidget* parent = nullptr);
    AnalyticsDetailViewContainer(const ViewContext& context, MainWindowObserver& mainWindowObserver,
                                 const QDateTime& date, const AnalyticsPeriodServices& services,
                                 QWidget* parent = nullptr);

    // A transition slot's content for the day of `date`: the same day keeps its container and model.
    static ui::TransitionSlot::Content content(const ViewContext& context,
                                               MainWindowObserver& mainWindowObserver, const QDateTime& date);
    // The identity of a day's pane: the start of its day.
    static QString identity(const QDateTime& date);

    AnalyticsDetailViewContainerViewModel& viewModel() const;
    AnalyticsDetailView* detail() const;

protected:
    QWidget* makePane(const SessionStatisticSummary& summary) override;

private:
    MainWindowObserver& m_mainWindowObserver;
};

} // namespace kairu
