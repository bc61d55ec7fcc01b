/*
 * Fills an event form, keeps its start and end consistent while the user edits, and turns the
 * fields into a gateway call on submit. handleAppear comes first: for an edit it moves up to two
 * alarms from the event copy into the pickers, and handleSubmit later joins both sets again, so
 * the copy and the pickers together hold the full alarm list. The calendar is looked up anew at
 * each check, since the selected one is only a copy. The setters do not emit changed().
 */
#include "app/calendar/AddOrEditCalendarModel.h"

#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/ErrorReporting.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/time/Clock.h"

#include <chrono>

namespace kairu {

namespace {

constexpr qint64 defaultLengthSeconds = 3600;

} // namespace

// The end is copied from the start member, so the header must keep declaring m_startDate before
// m_endDate. Until handleAppear runs, the range has no length.
AddOrEditCalendarModel::AddOrEditCalendarModel(Services services, Variant variant,
                                               std::optional<CalendarEvent> originalEvent, QObject* parent)
    : QObject(parent), m_services(services), m_variant(std::move(variant)),
      m_originalEvent(std::move(originalEvent)), m_startDate(services.clock.now()), m_endDate(m_startDate)
{
}

AddOrEditCalendarModel::~AddOrEditCalendarModel() = default;

QString AddOrEditCalendarModel::pageTitle() const
{
    return isAddVariant() ? QStringLiteral("$add_event") : QStringLiteral("$edit_event");
}

void AddOrEditCalendarModel::handleAppear()
{
    // An edit replaces this default in appearForEdit.
    selectedCalendar = m_services.calendarManager.getDefaultCalendar();
    if (isAddVariant()) {
        const std::optional<StartAndEndDate>& initial = m_variant.initialData();
        m_startDate = initial ? initial->startDate : m_services.clock.now();
        if (initial)
            setEndLater(initial->endDate);
        else
            setEndLater(QDateTime());
    } else if (m_originalEvent) {
        // The argument refers to the member itself, whose alarms the callee shortens in place. For
        // an edit this belongs to a single appearance: a second pass would no longer find the
        // alarms already moved to the pickers.
        appearForEdit(*m_originalEvent);
    }
    Q_EMIT changed();
}

void AddOrEditCalendarModel::appearForEdit(const CalendarEvent& event)
{
    m_startDate = event.startDate;
    setEndLater(event.endDate);
    title = event.title;
    isAllDay = event.isAllDay;
    // Empty when the event's calendar is no longer listed; checkCalendar then refuses the submit
    // by looking up the event's own identifier.
    selectedCalendar = calendarWithIdentifier(event.calendarIdentifier);
    // The link as stored: one the form cannot parse is still the event's own until the user replaces it.
    url = event.url;
    notes = event.notes;
    // The member defaults of five and thirty minutes suit a new event; left in place here, they
    // would add alerts to an event that has none.
    firstAlert = CalendarAlertChoices::none;
    secondAlert = CalendarAlertChoices::none;

    // The first two alarms that match a choice go to the pickers and off the event; the rest stay on it.
    QList<StoreAlarm>& alarms = m_originalEvent->alarms;
    int matched = 0;
    // The index advances only past an alarm that stays, because a removal shifts the next one into
    // its place. Offsets of -300, -450 and -3600 seconds give five minutes and one hour to the
    // pickers and leave -450 on the event.
    for (qsizetype i = 0; i < alarms.size() && matched < 2;) {
        const std::optional<CalendarAlertChoices> choice = CalendarAlertChoices::fromAlarm(alarms[i]);
        if (!choice) {
            ++i;
            continue;
        }
        (matched == 0 ? firstAlert : secondAlert) = *choice;
        ++matched;
        alarms.removeAt(i);
    }
}

void AddOrEditCalendarModel::setEndLater(const QDateTime& end)
{
    // After everything else of this appearance; without an end, an hour from when it lands.
    m_endLater = m_services.scheduler.after(std::chrono::milliseconds(0), [this, end] {
        // An invalid date stands for no proposed end. The clock is read when the callback runs,
        // and until then the end keeps its earlier value.
        m_endDate = end.isValid() ? end : m_services.clock.now().addSecs(defaultLengthSeconds);
        Q_EMIT changed();
    });
}

void AddOrEditCalendarModel::setStartDate(const QDateTime& date)
{
    // The duration must be measured before the start is overwritten. With 10:00 to 11:30, a new
    // start of 14:00 moves the end to 15:30.
    const qint64 duration = m_startDate.msecsTo(m_endDate);
    m_startDate = date;
    m_endDate = date.addMSecs(duration);
}

void AddOrEditCalendarModel::setEndDate(const QDateTime& date)
{
    // An earlier end is raised to the start, so 09:00 against a start of 10:00 becomes 10:00, an
    // event of no length.
    m_endDate = date < m_startDate ? m_startDate : date;
}

void AddOrEditCalendarModel::chooseCalendar(const UserCalendar& calendar)
{
    selectedCalendar = calendar;
    // The message was about the previous choice; the next submit checks the new one.
    m_calendarProblem.reset();
    m_showCalendarPicker = false;
}

void AddOrEditCalendarModel::setShowCalendarPicker(bool shown)
{
    m_showCalendarPicker = shown;
}

void AddOrEditCalendarModel::toggleFormIndex(int val)
{
    // Minus one means that no row is expanded, so at most one is open at a time.
    activeFormIndex = activeFormIndex == val ? -1 : val;
}

std::optional<UserCalendar> AddOrEditCalendarModel::calendarWithIdentifier(const QString& identifier) const
{
    for (const UserCalendar& calendar : m_services.calendarManager.allCalendars())
        if (calendar.calendarIdentifier == identifier)
            return calendar;
    return std::nullopt;
}

std::optional<AddOrEditCalendarModel::CalendarProblem> AddOrEditCalendarModel::checkCalendar() const
{
    // The store refuses an event in a calendar that is gone or read-only, and the gateway an edit that
    // moves an event; either would close the sheet and lose what was typed.
    if (isAddVariant()) {
        if (!selectedCalendar)
            return CalendarProblem::noCalendar;
        // The list is asked again because the selected copy may still say the calendar is writable
        // after that has changed.
        const std::optional<UserCalendar> current =
            calendarWithIdentifier(selectedCalendar->calendarIdentifier);
        if (!current || !current->allowsContentModifications)
            return CalendarProblem::calendarTakesNoEvents;
        return std::nullopt;
    }
    // Relies on the event being present, which handleSubmit ensures before calling.
    const QString& own = m_originalEvent->calendarIdentifier;
    // An empty selection is not a move to another calendar; it falls through to the check of the
    // event's own one.
    if (selectedCalendar && selectedCalendar->calendarIdentifier != own)
        return CalendarProblem::eventStaysInItsCalendar;
    const std::optional<UserCalendar> current = calendarWithIdentifier(own);
    if (!current || !current->allowsContentModifications)
        return CalendarProblem::calendarTakesNoEvents;
    return std::nullopt;
}

QString AddOrEditCalendarModel::calendarProblemKey() const
{
    if (!m_calendarProblem)
        return {};
    switch (*m_calendarProblem) {
    case CalendarProblem::noCalendar:
        return QStringLiteral("$choose_a_calendar_for_the_event");
    case CalendarProblem::calendarTakesNoEvents:
        return QStringLiteral("$calendar_takes_no_new_events");
    case CalendarProblem::eventStaysInItsCalendar:
        return QStringLiteral("$event_stays_in_its_calendar");
    }
    return {};
}

QList<StoreAlarm> AddOrEditCalendarModel::pickedAlarms() const
{
    QList<StoreAlarm> alarms;
    // A picker set to none adds nothing, so the list holds zero to two alarms.
    for (const CalendarAlertChoices choice : {firstAlert, secondAlert})
        if (std::optional<StoreAlarm> alarm = choice.toAlarm())
            alarms.append(std::move(*alarm));
    return alarms;
}

SessionTaskCalendarSchema AddOrEditCalendarModel::schema() const
{
    return SessionTaskCalendarSchema{title,    m_startDate,    m_endDate,     notes,
                                     isAllDay, parsedUrl(url), pickedAlarms()};
}

CalendarFormOutcome AddOrEditCalendarModel::handleSubmit()
{
    // Both checkCalendar and the edit branch below dereference the event.
    if (!isAddVariant() && !m_originalEvent)
        return CalendarFormOutcome::stayOpen;
    // Assigned on success too, which clears the message of an earlier refused submit.
    m_calendarProblem = checkCalendar();
    if (m_calendarProblem) {
        Q_EMIT changed();
        return CalendarFormOutcome::stayOpen;
    }
    CalendarManager& gateway = m_services.calendarManager;
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>> write;
    if (isAddVariant()) {
        write = gateway.addCalendarEvent(schema(), selectedCalendar);
        // Counted at the handover, before the store's answer is known.
        m_services.instr.track(UsageInstrumentation::EventName::AddCalendar);
    } else {
        // toOptional has to fill the alarms, since the list is dereferenced below. A five-minute
        // pick with -450 left on the event sends -300, then -450.
        SessionTaskCalendarSchemaOptional change = schema().toOptional();
        // The alarms the pickers do not show stay on the event, after the pickers' own.
        change.alarms->append(m_originalEvent->alarms);
        write = gateway.editCalendarEvent(*m_originalEvent, change, selectedCalendar);
        m_services.instr.track(UsageInstrumentation::EventName::EditCalendar);
    }
    // The sheet is gone by the time the store answers; the gateway outlives it and the toast queue.
    write.then(&gateway,
               [&toasts = m_services.toasts](const tl::expected<CalendarEvent, CalendarStoreError>& done) {
                   if (!done)
                       handleErrorToToast(done.error(), toasts);
               });
    return CalendarFormOutcome::close;
}

void AddOrEditCalendarModel::deleteEvent()
{
    // This also guarantees that the event exists for the lines below.
    if (!showsDeleteAction())
        return;
    const std::optional<UserCalendar> calendar = calendarWithIdentifier(m_originalEvent->calendarIdentifier);
    if (!calendar)
        return;
    const std::optional<EventCalendarDomain> record = toEventCalendarDomain(*m_originalEvent, *calendar);
    if (!record)
        return;
    m_services.calendarManager.deleteCalendar(CalendarContextMenuModel{*record});
}

std::optional<QUrl> AddOrEditCalendarModel::parsedUrl(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Strict mode rejects malformed text, where the tolerant mode would try to repair it.
    QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isEmpty())
        return std::nullopt;
    return parsed;
}

QDateTime AddOrEditCalendarModel::keepingSeconds(const QDateTime& chosen, const QDateTime& shown)
{
    const QTime time = chosen.time();
    // Converted to the chosen date's zone first, so both times are read on the same clock. A shown
    // 10:15:42.500 and a chosen 11:30 give 11:30:42.500.
    const QTime kept = shown.toTimeZone(chosen.timeZone()).time();
    QDateTime result = chosen;
    result.setTime(QTime(time.hour(), time.minute(), kept.second(), kept.msec()));
    return result;
}

} // namespace kairu
