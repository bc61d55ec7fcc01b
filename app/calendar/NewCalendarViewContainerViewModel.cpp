#include "app/calendar/NewCalendarViewContainerViewModel.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/model/RelayChanges.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/ObservableFetchRequest.h"

namespace kairu {

NewCalendarViewContainerViewModel::NewCalendarViewContainerViewModel(
    const NewCalendarViewContainerModel& model, AppState& appState, CalendarManager& calendarManager,
    CalendarStateManager& calendarStateManager, ProjectService& projectService, Context& context,
    const Clock& clock, QObject* parent)
    : QObject(parent), m_appState(appState), m_calendarStateManager(calendarStateManager),
      m_calendarManager(calendarManager), m_projectService(projectService), m_clock(clock)
{
    // Both bounds from the calendar, never a day of seconds: the days the clocks change have 23 or 25 hours,
    // and a day whose midnight does not exist starts at its first moment.
    m_today = model.date.toLocalTime().date().startOfDay();
    m_tomorrow = m_today.date().addDays(1).startOfDay();

    m_fetchRequest = std::make_unique<ObservableFetchRequest<SessionTask>>(
        context, SessionTask::entityName(), QList<SortDescriptor>{{QStringLiteral("startDate"), true}},
        BaseSessionTaskCoreDataRepository::intersectingRangePredicate(m_today, m_tomorrow));

    m_showUserCalendar = m_appState.showUserCalendar();
    readCalendarEvents(m_showUserCalendar);
    subscribeToCalendarChange();

    connect(m_fetchRequest.get(), &FetchObserver::fetchedResultsChanged, this,
            [this] { setValues(toSessionTaskStructs(m_fetchRequest->fetchedResults(), m_clock)); });
    setValues(toSessionTaskStructs(m_fetchRequest->fetchedResults(), m_clock));

    // Relayed after the re-reads above were connected, so whoever follows `changed` finds the new events.
    const QMetaMethod changedSignal = QMetaMethod::fromSignal(&NewCalendarViewContainerViewModel::changed);
    connect(this, &NewCalendarViewContainerViewModel::valuesChanged, this,
            &NewCalendarViewContainerViewModel::changed);
    for (QObject* service : std::initializer_list<QObject*>{&m_appState, &m_calendarStateManager,
                                                            &m_calendarManager, &m_projectService})
        relayChanges(*service, *this, changedSignal);
}

NewCalendarViewContainerViewModel::~NewCalendarViewContainerViewModel() = default;

NewCalendarViewContainerViewModel::CalendarEvents NewCalendarViewContainerViewModel::fetchCalendarEvents(
    CalendarManager& calendarManager, bool showUserCalendar, const QDateTime& today,
    const QDateTime& tomorrow, const ProjectServicable& projectService)
{
    CalendarEvents events;
    if (!showUserCalendar)
        return events;
    for (EventCalendarDomain& event : calendarManager.getCalendarEvents(today, tomorrow)) {
        if (event.isAllDay) {
            const QString id = event.id;
            const QDateTime start = event.startDate;
            const QDateTime end = event.endDate;
            const QString notes = event.notes;
            // All-day blocks sit in their own row, so they have no hour height.
            events.first.append(NewCalendarItemModel(id, start, end, notes, {},
                                                     NewCalendarItemModel::Calendar{std::move(event)}, false,
                                                     0, projectService));
        } else {
            events.second.append(std::move(event));
        }
    }
    return events;
}

void NewCalendarViewContainerViewModel::subscribeToCalendarChange()
{
    // The switch re-reads at once, with the value it announces (the one stored may still be the old one).
    connect(&m_appState, &AppState::showUserCalendarChanged, this, [this](bool showUserCalendar) {
        m_showUserCalendar = showUserCalendar;
        readCalendarEvents(showUserCalendar);
    });
    // The gateway announces its status again after every change of the calendars, 50 ms after the last.
    connect(&m_calendarManager, &CalendarManager::authorizationStatusChanged, this,
            [this] { readCalendarEvents(m_showUserCalendar); });
}

void NewCalendarViewContainerViewModel::readCalendarEvents(bool showUserCalendar)
{
    auto [allDay, timed] =
        fetchCalendarEvents(m_calendarManager, showUserCalendar, m_today, m_tomorrow, m_projectService);
    m_allDayUserCalendarEvents = std::move(allDay);
    m_nonAllDayUserCalendarModel = std::move(timed);
}

void NewCalendarViewContainerViewModel::setValues(QList<SessionTaskStruct> values)
{
    m_values = std::move(values);
    Q_EMIT valuesChanged(m_values);
}

} // namespace kairu
