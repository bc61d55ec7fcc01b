/*
 * Joins a day's model to its calendar: it builds the view model from the shared services, gives it
 * to a NewCalendarView that fills the container, and forwards the user calendar setting.
 */
#include "gui/calendar/NewCalendarViewContainer.h"

#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/settings/appstate/AppState.h"

#include <QVBoxLayout>

namespace kairu {

NewCalendarViewContainer::NewCalendarViewContainer(Model model, NewCalendarView::Services services,
                                                   Context& context, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    // Uses m_model because the parameter has already been moved from.
    auto viewModel = std::make_unique<NewCalendarViewContainerViewModel>(
        m_model, services.appState, services.calendarManager, services.calendarStateManager,
        services.projectService, context, services.clock);
    AppState& appState = services.appState;
    m_calendarView = new NewCalendarView(std::move(viewModel), services, m_model.showProjectedSession,
                                         appState.showUserCalendar(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendarView);
    // The constructor argument covers the setting's present value, this connection its later
    // changes.
    connect(&appState, &AppState::showUserCalendarChanged, m_calendarView,
            &NewCalendarView::setRenderUserCalendar);
}

} // namespace kairu
