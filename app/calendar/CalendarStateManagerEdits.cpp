// What the end of a drag, the delete key and the editing block do; the rest of the manager is in
// CalendarStateManager.cpp.
#include "app/calendar/CalendarStateManager.h"

#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/CalendarDomain.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/calendar/types/SessionTaskCalendarSchema.h"
#include "app/design/AppTheme.h"
#include "app/design/ErrorReporting.h"
#include "app/design/types/ToastManagable.h"
#include "app/model/date/StartAndEndDate.h"
#include "app/shell/types/UndoRegistrable.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "app/sync/types/EventDispatchable.h"

#include <QPointer>
#include <chrono>

namespace kairu {

namespace {

// The edit of a session's times, every other field left as it is.
EventObject sessionTimesEdit(const QString& id, const QDateTime& startDate, const QDateTime& endDate)
{
    SessionTaskStructOptional change;
    change.id = id;
    change.startDate = startDate;
    change.endDate = endDate;
    return EventObject::Session(SessionType::EditSession{change});
}

void toast(ToastManagable& toasts, const QString& key)
{
    toasts.add(ToastMessage{std::nullopt, DisplayText(key), {}});
}

} // namespace

// A state that is neither of the two drawing states falls through both tests: nothing is created
// and the state is left as it was.
void CalendarStateManager::handleCreateSessionOrCalendarFromLongPress(const QDateTime& refStartDate)
{
    // The title a drop gave the block is not carried over: a drawn event starts untitled in the editor.
    if (m_state.isAddingCalendar())
        handleCreateEmptyCalendar(QString(), refStartDate, true);
    else if (m_state.isAddingSessionTask())
        handleCreateSessionFromLongPress(refStartDate);
}

void CalendarStateManager::handleCreateSessionFromLongPress(const QDateTime& refStartDate)
{
    // Read before idle is set below, since entering idle resets the offset and drag intent that
    // belong to the block. At zoom 1 an hour is 60 points, so edges at 540 and 600 with no offset
    // give 09:00 to 10:00.
    const auto [start, end] = startAndEndDateFromEditState(refStartDate);
    SessionTaskStruct task;
    task.startDate = start;
    task.endDate = end;
    task.type = SessionTaskType::fullFocus;
    task.projectId = m_projectService.activeProject().id;
    // Idle follows as soon as this call returns; no answer from the form is read here, so a
    // cancelled form needs no clean-up of the drawn block.
    m_sessionTaskManager->addSessionManually(task, AddSessionFormSource::calendar);
    setState(CalendarState::idle());
}

// Every path, including no integration and no default calendar, reaches the scheduled idle at the
// end, so a drawn block cannot stay behind when nothing was created.
void CalendarStateManager::handleCreateEmptyCalendar(const QString& title, const QDateTime& refStartDate,
                                                     bool showEditModal)
{
    // Without integration the gateway has raised its permission alert already.
    if (m_calendarManager.isCalendarIntegrated()) {
        const auto [start, end] = startAndEndDateFromEditState(refStartDate);
        // A default calendar is required for the editor too, although only the direct write passes
        // it on.
        if (const std::optional<UserCalendar> calendar = m_calendarManager.getDefaultCalendar()) {
            if (showEditModal) {
                m_calendarManager.showAddCalendarModal(StartAndEndDate{start, end});
            } else {
                const SessionTaskCalendarSchema record{title, start,        end,         QString(),
                                                       false, std::nullopt, std::nullopt};
                // The write is asynchronous and the idle below does not wait for it, so a refusal
                // may show its toast after the block has gone.
                reportFailure(m_calendarManager.addCalendarEvent(record, calendar));
            }
        } else {
            toast(m_toasts, QStringLiteral("$calendar_no_default_calendar"));
        }
    }
    // The block stays drawn until the editor has opened over it.
    m_idleAfterCreate =
        m_scheduler.after(std::chrono::milliseconds(0), [this] { setState(CalendarState::idle()); });
}

// The dates must be read before endEdit, because idle zeroes the offset. A block with start 620,
// end 680 and offset 20 is drawn from 600 to 660, which is 10:00 to 11:00 at 60 points per hour;
// with the offset already cleared it would read as 10:20 to 11:20. States other than an edited
// session or event only end the edit.
void CalendarStateManager::handleSubmitEdit()
{
    if (const auto* edit = m_state.editVariant()) {
        if (const auto* session = std::get_if<CalendarState::SessionTask>(edit)) {
            // A reference into m_state, good only until endEdit replaces the state. The undo
            // closures therefore hold their own copies of the edits built from it.
            const SessionTaskStruct& s = session->task;
            // Read on the day the positions were measured from, the day shown.
            const auto [start, end] = startAndEndDateFromEditState(m_refStartDate.value_or(s.startDate));
            const EventObject moved = sessionTimesEdit(s.id, start, end);
            // The way back uses the dates held by the state's copy of the session, as the drag's
            // result exists only in the edge positions.
            const EventObject before = sessionTimesEdit(s.id, s.startDate, s.endDate);
            // Recorded even when nothing moved, as the drag ended on the block.
            m_eventControllerRepository.dispatch(moved);
            // The undo entry can outlive this manager. QPointer turns null when the object is
            // destroyed, and undo or redo then does nothing.
            QPointer<CalendarStateManager> self(this);
            m_globalManager.registerUndo(
                [self, before] {
                    if (self)
                        self->m_eventControllerRepository.dispatch(before);
                },
                [self, moved] {
                    if (self)
                        self->m_eventControllerRepository.dispatch(moved);
                });
        } else if (const auto* calendar = std::get_if<CalendarState::Calendar>(edit)) {
            const EventCalendarDomain& e = calendar->event;
            const auto [start, end] = startAndEndDateFromEditState(m_refStartDate.value_or(e.startDate));
            // Access is tested first, so the lookup runs only with full access. An empty result
            // can mean either no access or no such event, which is why the toast below asks for
            // access again.
            const std::optional<CalendarEvent> live = m_calendarManager.hasFullCalendarAccess()
                                                          ? m_calendarManager.getEKEventById(e.id)
                                                          : std::nullopt;
            if (live) {
                // An empty all-day value leaves the event's flag as it is: a drag changes times
                // only.
                handleUpdateCalendar(*live, start, end, std::nullopt);
            } else {
                // The moved block cannot be kept: say why rather than leave an edit that cannot be left.
                toast(m_toasts, m_calendarManager.hasFullCalendarAccess()
                                    ? QStringLiteral("$calendar_event_gone")
                                    : QStringLiteral("$calendar_event_not_writable"));
            }
        }
    }
    endEdit();
}

void CalendarStateManager::endEdit()
{
    // Cleared before the state changes, so whoever reacts to the change to idle no longer finds an
    // edited session.
    setCurrentEditedSessionStruct(std::nullopt);
    setState(CalendarState::idle());
}

void CalendarStateManager::handleUpdateCalendar(const CalendarEvent& ev, const QDateTime& newStartDate,
                                                const QDateTime& newEndDate, std::optional<bool> isAllDay)
{
    // Copied out because `ev` belongs to the caller and may be gone when undo runs. Only the
    // identifier is kept, and writeEventChange looks the event up afresh each time.
    const QString id = ev.eventIdentifier;
    const QDateTime oldStart = ev.startDate;
    const QDateTime oldEnd = ev.endDate;
    // Undo always writes this flag back, while redo passes on the optional it was given. A timed
    // event moved from 09:00–10:00 to 11:00–12:00 is undone to 09:00–10:00 with all-day false.
    const bool oldAllDay = ev.isAllDay;
    QPointer<CalendarStateManager> self(this);
    m_globalManager.registerUndo(
        [self, id, oldStart, oldEnd, oldAllDay] {
            if (self)
                self->writeEventChange(id, oldStart, oldEnd, oldAllDay);
        },
        [self, id, newStartDate, newEndDate, isAllDay] {
            if (self)
                self->writeEventChange(id, newStartDate, newEndDate, isAllDay);
        });
    writeEventChange(id, newStartDate, newEndDate, isAllDay);
}

void CalendarStateManager::writeEventChange(const QString& eventIdentifier, const QDateTime& startDate,
                                            const QDateTime& endDate, std::optional<bool> isAllDay)
{
    // The event as stored now, so an undo changes the dates alone, whatever else was edited meanwhile.
    const std::optional<CalendarEvent> event = m_calendarManager.getEKEventById(eventIdentifier);
    // Undo and redo come through here too, possibly long after the edit, when the event may have
    // been deleted or access withdrawn.
    if (!event) {
        toast(m_toasts, m_calendarManager.hasFullCalendarAccess()
                            ? QStringLiteral("$calendar_event_gone")
                            : QStringLiteral("$calendar_event_not_writable"));
        return;
    }
    SessionTaskCalendarSchemaOptional change;
    change.startDate = startDate;
    change.endDate = endDate;
    change.isAllDay = isAllDay;
    reportFailure(m_calendarManager.editCalendarEvent(*event, change, std::nullopt));
}

void CalendarStateManager::reportFailure(QFuture<tl::expected<CalendarEvent, CalendarStoreError>> write)
{
    // Answered in the gateway's context, which holds the store: this manager may be gone by then (at quit).
    write.then(&m_calendarManager,
               [&toasts = m_toasts](const tl::expected<CalendarEvent, CalendarStoreError>& done) {
                   // A successful write stays silent. The lambda binds the toast service itself
                   // and not `this`, so it needs no living manager.
                   if (!done)
                       handleErrorToToast(done.error(), toasts);
               });
}

// A block still being drawn has nothing stored to delete, so it simply vanishes with the change to
// idle. `edit` points into m_state, so both deletions are requested before the state is replaced.
void CalendarStateManager::handleDelete()
{
    if (const auto* edit = m_state.editVariant()) {
        if (const auto* session = std::get_if<CalendarState::SessionTask>(edit)) {
            const SessionContextMenuModel model{ComponentPosition::GlobalPage, session->task,
                                                UsageInstrumentation::Source::SessionCalendar};
            m_sessionTaskManager->deleteSession(model.task);
        } else if (const auto* calendar = std::get_if<CalendarState::Calendar>(edit)) {
            m_calendarManager.deleteCalendar(
                CalendarContextMenuModel{calendar->event, ComponentPosition::GlobalPage});
        }
    }
    // At once, before any confirmation is answered.
    setState(CalendarState::idle());
}

NewCalendarItemModel CalendarStateManager::calendarStateToCalendarItemModel(const QDateTime& refStartDate)
{
    // Positions are measured from the day shown, whatever day the edited item starts on.
    const QDateTime& reference = refStartDate;
    // What remains when no branch below matches, such as a session being drawn: no text, in the
    // theme's active colour.
    NewCalendarItemModel::Variant variant =
        NewCalendarItemModel::UnknownSession{QString(), m_appTheme.activeColor()};
    if (const auto* edit = m_state.editVariant()) {
        if (const auto* session = std::get_if<CalendarState::SessionTask>(edit)) {
            variant = NewCalendarItemModel::Session{session->task};
            // Makes building the model more than a read: snapping relies on this to keep the
            // session's block from snapping to its own stored edges.
            setCurrentEditedSessionStruct(session->task);
        } else if (const auto* calendar = std::get_if<CalendarState::Calendar>(edit)) {
            variant = NewCalendarItemModel::Calendar{calendar->event};
        } else if (const auto* creating = std::get_if<CalendarState::CreatingCalendar>(edit)) {
            // An event being drawn has no calendar yet, so it borrows the default calendar's
            // colour, or grey when there is none.
            const std::optional<UserCalendar> calendar = m_calendarManager.getDefaultCalendar();
            variant = NewCalendarItemModel::Unknown{
                creating->title,
                calendar ? ui::NamedColor::fixed(toCalendarDomain(*calendar).color) : DSGray()};
        }
    }
    // The dates come from the edge positions and not from the stored item, so the block's times
    // follow the drag. At zoom 1.5 an hour is 90 points, and an edge at 135 reads 01:30.
    const auto [start, end] = startAndEndDateFromEditState(reference);
    // The identifier is the same for whatever is edited and is not the session's or event's own;
    // that one is inside the variant. CALENDAR_HEIGHT() is the height of one hour, not of the day.
    return NewCalendarItemModel(QStringLiteral("EDITING"), start, end, QString(), {}, std::move(variant),
                                true, CALENDAR_HEIGHT(), m_projectService);
}

} // namespace kairu
