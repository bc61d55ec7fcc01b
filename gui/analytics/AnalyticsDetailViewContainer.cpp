/*
 * Binds the shared period container to a single day: it supplies the day's view model and, through
 * makePane(), the view for a loaded summary. content() wraps the container for a transition slot
 * under an identity that is equal for all moments of one local day.
 */
#include "gui/analytics/AnalyticsDetailViewContainer.h"

#include "app/analytics/AnalyticsDetailViewContainerViewModel.h"
#include "gui/analytics/AnalyticsDetailView.h"

namespace kairu {

AnalyticsDetailViewContainer::AnalyticsDetailViewContainer(const ViewContext& context,
                                                           MainWindowObserver& mainWindowObserver,
                                                           const QDateTime& date, QWidget* parent)
    : AnalyticsDetailViewContainer(context, mainWindowObserver, date, periodServices(context), parent)
{
}

// The observer is bound after the base constructor has finished, so makePane() may be called only
// from then on.
AnalyticsDetailViewContainer::AnalyticsDetailViewContainer(const ViewContext& context,
                                                           MainWindowObserver& mainWindowObserver,
                                                           const QDateTime& date,
                                                           const AnalyticsPeriodServices& services,
                                                           QWidget* parent)
    : AnalyticsPeriodContainer(
          context, std::make_unique<AnalyticsDetailViewContainerViewModel>(date, services), parent),
      m_mainWindowObserver(mainWindowObserver)
{
}

ui::TransitionSlot::Content AnalyticsDetailViewContainer::content(const ViewContext& context,
                                                                  MainWindowObserver& mainWindowObserver,
                                                                  const QDateTime& date)
{
    // The date is captured by value because the factory can run after the caller's reference is
    // gone. The context and the observer are captured by reference and must still exist when it
    // runs.
    return slotContent<AnalyticsDetailViewContainer>(identity(date), [&context, &mainWindowObserver, date] {
        return std::make_unique<AnalyticsDetailViewContainer>(context, mainWindowObserver, date);
    });
}

QString AnalyticsDetailViewContainer::identity(const QDateTime& date)
{
    // Converting to local time first decides the day: 09:00 and 21:30 of one local day give the
    // same number, while 23:30 UTC at two hours ahead counts as the next day.
    return QString::number(date.toLocalTime().date().startOfDay().toMSecsSinceEpoch());
}

AnalyticsDetailViewContainerViewModel& AnalyticsDetailViewContainer::viewModel() const
{
    // The cast relies on the constructors passing the base no other type of model.
    return static_cast<AnalyticsDetailViewContainerViewModel&>(periodViewModel());
}

AnalyticsDetailView* AnalyticsDetailViewContainer::detail() const
{
    // Null while there is no pane, or if the pane is of another type.
    return qobject_cast<AnalyticsDetailView*>(pane());
}

QWidget* AnalyticsDetailViewContainer::makePane(const SessionStatisticSummary& summary)
{
    const AnalyticsDetailViewContainerViewModel& vm = viewModel();
    // Made without a parent, so the caller has to take ownership.
    return new AnalyticsDetailView(m_context, m_mainWindowObserver, summary, vm.firstDate(), vm.lastDate());
}

} // namespace kairu
