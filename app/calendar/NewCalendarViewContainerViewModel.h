#pragma once

#include "app/calendar/NewCalendarViewContainerModel.h"
#include "app/calendar/types/EventCalendarDomain.h"
#include "app/calendar/types/NewCalendarItemModel.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <memory>
#include <utility>

namespace kairu {

class AppState;
class CalendarManager;
class CalendarStateManager;
class Clock;
class Context;
class ProjectServicable;
class ProjectService;
struct SessionTask;
template <class T> class ObservableFetchRequest;

// The data of one day of the day calendar: the day's bounds, the stored sessions touching it, kept live,
// and the user's events of the day, all-day ones as blocks and timed ones as records. Every announcement
// of the shared services it holds is announced again as `changed`, so a view drawn from it follows them.
// GUI thread.
class NewCalendarViewContainerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<kairu::SessionTaskStruct> values READ values NOTIFY valuesChanged)

public:
    using CalendarEvents = std::pair<QList<NewCalendarItemModel>, QList<EventCalendarDomain>>;

    // Only `model.date` is read. The services, the context and the clock outlive the view model.
    NewCalendarViewContainerViewModel(const NewCalendarViewContainerModel& model, AppState& appState,
                                      CalendarManager& calendarManager,
                                      CalendarStateManager& calendarStateManager,
                                      ProjectService& projectService, Context& context, const Clock& clock,
                                      QObject* parent = nullptr);
    ~NewCalendarViewContainerViewModel() override;

    // The start of the day shown and of the next one, on the local calendar: 23 or 25 hours apart on the
    // days the clocks change.
    const QDateTime& today() const { return m_today; }
    const QDateTime& tomorrow() const { return m_tomorrow; }
    const QList<NewCalendarItemModel>& allDayUserCalendarEvents() const { return m_allDayUserCalendarEvents; }
    const QList<EventCalendarDomain>& nonAllDayUserCalendarModel() const
    {
        return m_nonAllDayUserCalendarModel;
    }
    // The sessions that start, end or lie across the day, bounds included, by start.
    const QList<SessionTaskStruct>& values() const { return m_values; }

    // The day's events of the calendars shown, in the gateway's order: all-day ones as blocks without
    // height, the timed ones as they are. Nothing, and the gateway not asked, while the user's calendar is
    // switched off.
    static CalendarEvents fetchCalendarEvents(CalendarManager& calendarManager, bool showUserCalendar,
                                              const QDateTime& today, const QDateTime& tomorrow,
                                              const ProjectServicable& projectService);

Q_SIGNALS:
    void valuesChanged(const QList<kairu::SessionTaskStruct>& values);
    // The values, or anything the shared services announce.
    void changed();

private:
    void subscribeToCalendarChange();
    void readCalendarEvents(bool showUserCalendar);
    void setValues(QList<SessionTaskStruct> values);

    QDateTime m_today;
    QDateTime m_tomorrow;
    QList<NewCalendarItemModel> m_allDayUserCalendarEvents;
    QList<EventCalendarDomain> m_nonAllDayUserCalendarModel;
    std::unique_ptr<ObservableFetchRequest<SessionTask>> m_fetchRequest;
    QList<SessionTaskStruct> m_values;
    AppState& m_appState;
    CalendarStateManager& m_calendarStateManager;
    CalendarManager& m_calendarManager;
    ProjectService& m_projectService;
    const Clock& m_clock;
    // The switch as last announced: a store change re-reads with it.
    bool m_showUserCalendar = false;
};

} // namespace kairu
