#pragma once

#include "app/calendar/CalendarState.h"
#include "app/calendar/SessionEdgeLookup.h"
#include "app/calendar/types/CalendarEvent.h"
#include "app/calendar/types/EventCalendarDomain.h"
#include "app/calendar/types/NewCalendarItemModel.h"
#include "app/model/session/SessionTaskStruct.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointF>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class AppState;
class AppTheme;
class CalendarManager;
class Clock;
class EventDispatchable;
class ProjectService;
class CursorStack;
class SessionTaskManager;
class SessionTaskQueryServiceable;
class ToastManagable;
class UndoRegistrable;
class UserDefaults;
class WithComputableSessionDuration;
struct SessionTaskViewStruct;

// The day calendar's interaction state: its zoom, whether a block is drawn, moved or resized, where the
// edited block's edges are, and how a dragged edge snaps to the stored sessions around it. The day view turns
// its pointer events into the calls below, with positions in points from the top of the shown day and the
// event's modifiers. GUI thread only.
class CalendarStateManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double calendarMagnification READ calendarMagnification WRITE setCalendarMagnification NOTIFY
                   calendarMagnificationChanged)
    Q_PROPERTY(kairu::CalendarState state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(double initialYLocation READ initialYLocation WRITE setInitialYLocation NOTIFY
                   initialYLocationChanged)
    Q_PROPERTY(double startYLocation READ startYLocation WRITE setStartYLocation NOTIFY startYLocationChanged)
    Q_PROPERTY(double endYLocation READ endYLocation WRITE setEndYLocation NOTIFY endYLocationChanged)
    Q_PROPERTY(double currentYLocation READ currentYLocation WRITE setCurrentYLocation NOTIFY
                   currentYLocationChanged)
    Q_PROPERTY(
        double offsetYLocation READ offsetYLocation WRITE setOffsetYLocation NOTIFY offsetYLocationChanged)
    Q_PROPERTY(
        MacDragIntent macDragIntent READ macDragIntent WRITE setMacDragIntent NOTIFY macDragIntentChanged)

public:
    // What a drag on an existing block does, chosen at its first change.
    enum class MacDragIntent { Idle, Move, ResizeStartDate, ResizeEndDate };
    Q_ENUM(MacDragIntent)

    // Everything given outlives the manager, but the session manager, which it keeps.
    struct Collaborators
    {
        ProjectService& projectService;
        AppTheme& appTheme;
        AppState& appState;
        // The effective focus length.
        const WithComputableSessionDuration& settingContainer;
        // Opens the add-session sheet and deletes sessions.
        std::unique_ptr<SessionTaskManager> sessionTaskManager;
        CalendarManager& calendarManager;
        // The event log's entry for edits made in the calendar.
        EventDispatchable& eventControllerRepository;
        // Makes those edits undoable.
        UndoRegistrable& globalManager;
        // Where snapping finds the sessions around a dragged edge.
        SessionTaskQueryServiceable& sessionTaskQueryService;
        // The standard domain, which keeps the zoom across launches.
        std::shared_ptr<UserDefaults> standardDefaults;
        CursorStack& cursorStack;
        // Stands in for a block's missing date.
        const Clock& clock;
        // Ends the drawing of an event after the caller is done.
        Scheduler& scheduler;
        // Where a change that cannot be written says why.
        ToastManagable& toasts;
    };

    // Restores the zoom stored under "dailyCalendarMagnification": a number within 0.5…3, else 1.
    explicit CalendarStateManager(Collaborators collaborators, QObject* parent = nullptr);
    ~CalendarStateManager() override;

    inline static const QString magnificationKey = QStringLiteral("dailyCalendarMagnification");
    static constexpr double INITIAL_CALENDAR_HEIGHT = 60;
    static constexpr double ZOOM_INCREMENT = 0.25;
    static constexpr double MIN_ZOOM = 0.5;
    static constexpr double MAX_ZOOM = 3;
    // A drag that starts this close to a block's edge resizes it.
    static constexpr double EDGE_ZONE = 8;

    ProjectService& projectService() const { return m_projectService; }
    AppTheme& appTheme() const { return m_appTheme; }
    AppState& appState() const { return m_appState; }
    const WithComputableSessionDuration& settingContainer() const { return m_settingContainer; }
    SessionTaskManager& sessionTaskManager() const { return *m_sessionTaskManager; }
    CalendarManager& calendarManager() const { return m_calendarManager; }
    EventDispatchable& eventControllerRepository() const { return m_eventControllerRepository; }
    UndoRegistrable& globalManager() const { return m_globalManager; }
    SessionTaskQueryServiceable& sessionTaskQueryService() const { return m_sessionTaskQueryService; }
    // The pointer shapes the calendar's drags and handles push and pop.
    CursorStack& cursorStack() const { return m_cursorStack; }

    // Zoom.
    double calendarMagnification() const { return m_calendarMagnification; }
    void setCalendarMagnification(double magnification);
    // Where the current pinch started from: the end of the last pinch, not the menu's steps.
    double initialMagnification() const { return m_initialMagnification; }
    void setInitialMagnification(double magnification) { m_initialMagnification = magnification; }
    void onMagnifyStart() {}
    // `zoom` is the pinch's cumulative factor, 1 for unchanged. An edit in progress is left.
    void onMagnifyChange(double zoom);
    // Only the end of a pinch stores the zoom.
    void onMagnifyComplete();
    // One step in, up to the largest zoom; one step out, down to the smallest. Nothing is stored.
    void magnify();
    void demagnify();

    // Points per hour: the zoom times 60, to the nearest whole point, halves away from zero.
    double CALENDAR_HEIGHT() const;
    double totalCalendarHeight() const { return CALENDAR_HEIGHT() * 24; }
    // A new event of the default length, a focus session of the effective length.
    double calendarHeightBasedOnCalendarDuration() const;
    double calendarHeightBasedOnSessionDuration() const;

    // The edit state and the edited block's edges, in points from the top of the day.
    const CalendarState& state() const { return m_state; }
    // Entering idle, from anything, ends a move: the offset goes to 0, then the drag intent to Idle.
    void setState(const CalendarState& state);
    // The fixed edge of a resize or of a block being drawn.
    double initialYLocation() const { return m_initialYLocation; }
    void setInitialYLocation(double y);
    double startYLocation() const { return m_startYLocation; }
    void setStartYLocation(double y);
    double endYLocation() const { return m_endYLocation; }
    void setEndYLocation(double y);
    // The pointer at the last resize step.
    double currentYLocation() const { return m_currentYLocation; }
    void setCurrentYLocation(double y);
    // During a move: the pointer minus the block's top where it was grabbed. The block is drawn from
    // start − offset to end − offset.
    double offsetYLocation() const { return m_offsetYLocation; }
    void setOffsetYLocation(double y);
    MacDragIntent macDragIntent() const { return m_macDragIntent; }
    void setMacDragIntent(MacDragIntent intent);
    // Any moment of the day the last gesture was on; only its day counts.
    const std::optional<QDateTime>& refStartDate() const { return m_refStartDate; }
    // The session whose block is edited; never a snap target of its own drag.
    const std::optional<SessionTaskStruct>& currentEditedSessionStruct() const
    {
        return m_currentEditedSessionStruct;
    }
    void setCurrentEditedSessionStruct(std::optional<SessionTaskStruct> task);

    // Pointer gestures, as the day view reports them. `location` is in the calendar area.
    // A drag on empty space: the right half of the day column draws a session, the left half an event.
    void clearAreaChanged(QPointF location, double totalWidth, const QDateTime& refStartDate,
                          Qt::KeyboardModifiers modifiers);
    // A drag on a session's or an event's block; `refStartDate` is the day shown.
    void sessionTaskEditChanged(const SessionTaskStruct& task, const QDateTime& refStartDate,
                                QPointF location, Qt::KeyboardModifiers modifiers);
    void calendarEditChanged(const EventCalendarDomain& event, const QDateTime& refStartDate,
                             QPointF location, Qt::KeyboardModifiers modifiers);
    // The end of a drag on a block gives back the cursor its resize edge showed.
    void blockDragEnded(Qt::KeyboardModifiers modifiers);
    // The editing block's top and bottom handles: the resize cursor shows from the first change to the end.
    void startHandleChanged(QPointF location, const QDateTime& refStartDate, Qt::KeyboardModifiers modifiers);
    void startHandleEnded();
    void endHandleChanged(QPointF location, const QDateTime& refStartDate, Qt::KeyboardModifiers modifiers);
    void endHandleEnded();

    // Geometry.
    // Points below the top of the date's own day, by the local clock's reading, as blocks are placed.
    double dateToCalendarLocation(const QDateTime& date) const;
    // A date that is not valid counts as now.
    void initializeStartAndEndDateEdit(double currentYLocation, const QDateTime& startDate,
                                       const QDateTime& endDate);
    // The top's zone is tested first, so a block of 16 points or less has no room to be moved.
    void setMacDragIntent(double currentYLocation, double newSdEdit, double newEdEdit);
    void setStartAndEndLocationForMoveGesture(double startYLocation, double endYLocation);
    void setYOffsetForMoveGesture(double currentYLocation, double startYLocation);
    void macMoveAndResizeHandler(QPointF location);
    // The anchor stays one edge: dragging past it swaps which edge moves.
    void resizeHandler(double yLocation);
    // The block keeps its height and may leave the day.
    void moveElementHandler(QPointF location);
    void iOSCalendarMoveOnEndHandler();
    // Alt, the desktop's Option key, held at the last reported event.
    bool optKeyPressed() const { return m_modifiers.testFlag(Qt::AltModifier); }
    // The edited block's dates on the day of `refStartDate`, whole seconds; with Alt held the moving edge of
    // an existing item, and both edges of a new one, go to the day's 15-minute grid. Past midnight is the
    // next day, above the day's top the day before.
    std::pair<QDateTime, QDateTime> startAndEndDateFromEditState(const QDateTime& refStartDate) const;

    // The end of a drag: what was drawn or moved becomes real.
    // A block drawn on empty space: an event or a session, as the drag drew.
    void handleCreateSessionOrCalendarFromLongPress(const QDateTime& refStartDate);
    // The add-session form over the drawn block, then idle.
    void handleCreateSessionFromLongPress(const QDateTime& refStartDate);
    // An event over the drawn block titled `title`: the editor, or written at once into the default
    // calendar. Idle on the next turn either way.
    void handleCreateEmptyCalendar(const QString& title, const QDateTime& refStartDate,
                                   bool showEditModal = true);
    // A moved or resized session is recorded as an edit (even unchanged), a moved event written back; both
    // undoable. An event that cannot be written ends the edit with a toast saying why.
    void handleSubmitEdit();
    // `ev` moved to the new dates, its all-day flag set when given; undo writes back the old ones.
    void handleUpdateCalendar(const CalendarEvent& ev, const QDateTime& newStartDate,
                              const QDateTime& newEndDate, std::optional<bool> isAllDay);
    // The edited session or event deleted as its menu would (asking first where that asks); idle at once.
    void handleDelete();
    // The block of the edit in progress, its dates read on the day of `refStartDate` (the day shown, which
    // the positions are measured from); for a session it also marks that session as the edited one.
    NewCalendarItemModel calendarStateToCalendarItemModel(const QDateTime& refStartDate);

    // Snapping of a dragged edge onto the sessions around it, within about 20 points.
    void getNearestEndSessionFromCalendarDrag();
    void getNearestStartSessionFromCalendarDrag();
    void getNearestEndSessionFromCalendarResizeiOS();
    void getNearestStartSessionFromCalendarResizeiOS();
    // A moved block keeps its height: its top goes onto a session's end or its bottom onto a session's start,
    // whichever is the smaller shift, never onto the edited session.
    void getNearestStartAndEndSessionFromCalendarDragiOS();

Q_SIGNALS:
    void calendarMagnificationChanged(double magnification);
    void stateChanged(const kairu::CalendarState& state);
    void initialYLocationChanged(double y);
    void startYLocationChanged(double y);
    void endYLocationChanged(double y);
    void currentYLocationChanged(double y);
    void offsetYLocationChanged(double y);
    void macDragIntentChanged(kairu::CalendarStateManager::MacDragIntent intent);

private:
    enum class Exclusion { none, whenBothFound, always };

    void blockEditChanged(const CalendarState& newState, const QDateTime& startDate, const QDateTime& endDate,
                          QPointF location);
    double snapWindowMinutes() const;
    QDateTime dateAtLocation(double yLocation, const QDateTime& day) const;
    // A moment's y on the day shown (the reference day), or on its own day when none was set yet.
    double locationOnShownDay(const QDateTime& date) const;
    void snapStartTo(const std::optional<QDateTime>& target, double offset);
    void snapEndTo(const std::optional<QDateTime>& target, double offset);
    std::optional<QDateTime> topEdgeTarget(double yLocation, Exclusion exclusion) const;
    std::optional<QDateTime> bottomEdgeTarget(double yLocation, Exclusion exclusion) const;
    bool isEditedSession(const SessionTaskViewStruct& session) const;
    // A write of the user's calendar whose refusal is posted as a toast.
    void reportFailure(QFuture<tl::expected<CalendarEvent, CalendarStoreError>> write);
    // Ends an edit: the edited session forgotten, then idle.
    void endEdit();
    // Writes `change` to the event stored under `eventIdentifier` now; a toast when it cannot be.
    void writeEventChange(const QString& eventIdentifier, const QDateTime& startDate,
                          const QDateTime& endDate, std::optional<bool> isAllDay);

    ProjectService& m_projectService;
    AppTheme& m_appTheme;
    AppState& m_appState;
    const WithComputableSessionDuration& m_settingContainer;
    std::unique_ptr<SessionTaskManager> m_sessionTaskManager;
    CalendarManager& m_calendarManager;
    EventDispatchable& m_eventControllerRepository;
    UndoRegistrable& m_globalManager;
    SessionTaskQueryServiceable& m_sessionTaskQueryService;
    // The store's answers for the edges of the edit in progress: every pointer move asks four of them.
    mutable SessionEdgeLookup m_sessionEdges;
    std::shared_ptr<UserDefaults> m_standardDefaults;
    CursorStack& m_cursorStack;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    ToastManagable& m_toasts;
    Cancellable m_idleAfterCreate;

    double m_calendarMagnification = 1;
    double m_initialMagnification = 1;
    CalendarState m_state;
    double m_initialYLocation = INITIAL_CALENDAR_HEIGHT;
    double m_startYLocation = INITIAL_CALENDAR_HEIGHT;
    double m_endYLocation = INITIAL_CALENDAR_HEIGHT * 2;
    double m_currentYLocation = INITIAL_CALENDAR_HEIGHT * 2;
    double m_offsetYLocation = 0;
    MacDragIntent m_macDragIntent = MacDragIntent::Idle;
    std::optional<QDateTime> m_refStartDate;
    std::optional<SessionTaskStruct> m_currentEditedSessionStruct;
    Qt::KeyboardModifiers m_modifiers;
    bool m_startHandleDragging = false;
    bool m_endHandleDragging = false;

    static constexpr double CALENDAR_SNAP_SENSITIVITY = 20;
};

} // namespace kairu
