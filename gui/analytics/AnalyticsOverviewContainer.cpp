/*
 * Supplies the overview's own parts to the general period page: the view model, handed to the base
 * as it is constructed, and the pane that shows a summary. The base asks makePane for a pane when
 * it has none and passes later figures to updatePane, which takes them in place, so the first pane
 * stays. A transition slot gets a factory with an identity, and the container is made when that
 * factory runs.
 */
#include "gui/analytics/AnalyticsOverviewContainer.h"

#include "app/analytics/AnalyticsOverviewContainerViewModel.h"
#include "gui/analytics/AnalyticsOverviewDetail.h"

namespace kairu {

AnalyticsOverviewContainer::AnalyticsOverviewContainer(const ViewContext& context,
                                                       MainWindowObserver& mainWindowObserver,
                                                       const AnalyticsOverviewPeriod& period, QWidget* parent)
    : AnalyticsOverviewContainer(context, mainWindowObserver, period, periodServices(context), parent)
{
}

AnalyticsOverviewContainer::AnalyticsOverviewContainer(const ViewContext& context,
                                                       MainWindowObserver& mainWindowObserver,
                                                       const AnalyticsOverviewPeriod& period,
                                                       const AnalyticsPeriodServices& services,
                                                       QWidget* parent)
    : AnalyticsPeriodContainer(context,
                               std::make_unique<AnalyticsOverviewContainerViewModel>(
                                   period.type, period.firstDate, period.lastDate, services),
                               parent),
      m_mainWindowObserver(mainWindowObserver)
{
}

ui::TransitionSlot::Content AnalyticsOverviewContainer::content(const ViewContext& context,
                                                                MainWindowObserver& mainWindowObserver,
                                                                const AnalyticsOverviewPeriod& period)
{
    // The period is captured by value because the factory may run after the caller's copy is gone.
    // The context and the observer are captured by reference and must still exist then.
    return slotContent<AnalyticsOverviewContainer>(identity(period), [&context, &mainWindowObserver, period] {
        return std::make_unique<AnalyticsOverviewContainer>(context, mainWindowObserver, period);
    });
}

QString AnalyticsOverviewContainer::identity(const AnalyticsOverviewPeriod& period)
{
    // The date enters as milliseconds since the epoch: a first date of 2 January 1970, 00:00 UTC,
    // gives the raw kind followed by "@86400000".
    return period.type.rawValue() + u'@' + QString::number(period.firstDate.toMSecsSinceEpoch());
}

AnalyticsOverviewContainerViewModel& AnalyticsOverviewContainer::viewModel() const
{
    // Needs no run-time check, since both constructors end in the one that hands the base this
    // type of model.
    return static_cast<AnalyticsOverviewContainerViewModel&>(periodViewModel());
}

AnalyticsOverviewDetail* AnalyticsOverviewContainer::detail() const
{
    return qobject_cast<AnalyticsOverviewDetail*>(pane());
}

QWidget* AnalyticsOverviewContainer::makePane(const SessionStatisticSummary& summary)
{
    // The pane is made without a parent; the base's showPane puts it into its column, which adopts
    // it.
    const AnalyticsOverviewContainerViewModel& vm = viewModel();
    return new AnalyticsOverviewDetail(m_context, m_mainWindowObserver, vm.firstDate(), vm.lastDate(),
                                       vm.type(), summary);
}

bool AnalyticsOverviewContainer::updatePane(QWidget* pane, const SessionStatisticSummary& summary)
{
    // The period never changes within a container: its pane takes the new figures.
    static_cast<AnalyticsOverviewDetail*>(pane)->setSessionStatistic(summary);
    // False would make the base replace the pane and put the scroll positions back a turn later.
    return true;
}

} // namespace kairu
