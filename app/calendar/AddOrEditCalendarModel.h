#pragma once

#include "app/calendar/CalendarAlertChoices.h"
#include "app/calendar/SessionTaskCalendarSchema.h"
#include "app/calendar/types/CalendarEvent.h"
#include "app/calendar/types/UserCalendar.h"
#include "app/model/date/StartAndEndDate.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

class CalendarManager;
class Clock;
class Instrumentable;
class ToastManagable;

// What the editor's sheet does after its submit.
enum class CalendarFormOutcome { stayOpen, close };

// The state and rules of the form that adds an event to one of the user's calendars or edits one: title,
// calendar, all-day, times, two alerts, link and notes. It writes nothing itself: a submit hands the event
// to the gateway and records the usage event. A new event goes nowhere without a calendar that takes it,
// and an edited one stays in its own calendar: such a submit keeps the form open with a message by the
// calendar row. A write that fails later is told on the toast queue. GUI thread only; the collaborators
// outlive the model.
class AddOrEditCalendarModel : public QObject
{
    Q_OBJECT

public:
    // A new event, with the range the opener proposes if any, or the edit of `originalEvent`.
    class Variant
    {
    public:
        static Variant Add(std::optional<StartAndEndDate> initialData) { return Variant(true, initialData); }
        static Variant Edit() { return Variant(false, std::nullopt); }

        bool isAdd() const { return m_add; }
        const std::optional<StartAndEndDate>& initialData() const { return m_initialData; }

    private:
        Variant(bool add, std::optional<StartAndEndDate> initialData)
            : m_add(add), m_initialData(std::move(initialData))
        {
        }
        bool m_add;
        std::optional<StartAndEndDate> m_initialData;
    };

    struct Services
    {
        CalendarManager& calendarManager;
        Instrumentable& instr;
        // Where a write that fails after the sheet closed is told: the main window's queue.
        ToastManagable& toasts;
        const Clock& clock;
        Scheduler& scheduler;
    };

    // Why a submit stays open: shown by the calendar row.
    enum class CalendarProblem { noCalendar, calendarTakesNoEvents, eventStaysInItsCalendar };

    AddOrEditCalendarModel(Services services, Variant variant, std::optional<CalendarEvent> originalEvent,
                           QObject* parent = nullptr);
    ~AddOrEditCalendarModel() override;

    // Fills the form from the opener's data: the default calendar; for a new event its start, and its end
    // one turn later; for an edit the event's fields, its alarms matched to the two pickers (the matched
    // ones taken off the event, the others left on it), and its end one turn later.
    void handleAppear();
    // Hands the event to the gateway and records the usage event, unless the calendar cannot take it; an
    // edit without an event does nothing.
    CalendarFormOutcome handleSubmit();
    // Asks the gateway to delete the edited event (at once with undo, or after a question); the form stays.
    void deleteEvent();
    // Expands the row `val`, or collapses it when it is the expanded one.
    void toggleFormIndex(int val);

    // Moves the start and keeps the duration: the end moves by as much.
    void setStartDate(const QDateTime& date);
    // Never before the start.
    void setEndDate(const QDateTime& date);
    const QDateTime& startDate() const { return m_startDate; }
    const QDateTime& endDate() const { return m_endDate; }
    // The picker's choice: the calendar taken, the picker closed.
    void chooseCalendar(const UserCalendar& calendar);
    void setShowCalendarPicker(bool shown);
    bool showCalendarPicker() const { return m_showCalendarPicker; }

    const Variant& variant() const { return m_variant; }
    bool isAddVariant() const { return m_variant.isAdd(); }
    // The heading, the submit button's caption and the shortcut's name.
    QString pageTitle() const;
    // Only an edit of an event has a delete action.
    bool showsDeleteAction() const { return !isAddVariant() && m_originalEvent.has_value(); }
    // The event as the form leaves it: the alarms shown in the pickers are off it.
    const std::optional<CalendarEvent>& originalEvent() const { return m_originalEvent; }
    const std::optional<CalendarProblem>& calendarProblem() const { return m_calendarProblem; }
    // The localisation key of the calendar row's message; empty while there is none.
    QString calendarProblemKey() const;

    // The link text as an address; none when it is empty or does not parse.
    static std::optional<QUrl> parsedUrl(const QString& text);
    // The editors show hours and minutes: a time chosen in one keeps the seconds of the date it replaces.
    static QDateTime keepingSeconds(const QDateTime& chosen, const QDateTime& shown);

    int activeFormIndex = -1;
    QString title;
    bool isAllDay = false;
    std::optional<UserCalendar> selectedCalendar;
    CalendarAlertChoices firstAlert = CalendarAlertChoices::fiveMin;
    CalendarAlertChoices secondAlert = CalendarAlertChoices::thirtyMin;
    QString url;
    QString notes;

Q_SIGNALS:
    // Something the form shows changed other than through its rows.
    void changed();

private:
    void appearForEdit(const CalendarEvent& event);
    void setEndLater(const QDateTime& end);
    std::optional<UserCalendar> calendarWithIdentifier(const QString& identifier) const;
    std::optional<CalendarProblem> checkCalendar() const;
    // The two pickers' alarms, first then second.
    QList<StoreAlarm> pickedAlarms() const;
    SessionTaskCalendarSchema schema() const;

    Services m_services;
    Variant m_variant;
    std::optional<CalendarEvent> m_originalEvent;
    QDateTime m_startDate;
    QDateTime m_endDate;
    bool m_showCalendarPicker = false;
    std::optional<CalendarProblem> m_calendarProblem;
    Cancellable m_endLater;
};

} // namespace kairu
