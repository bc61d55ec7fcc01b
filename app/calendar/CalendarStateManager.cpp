/*
 * Holds the day calendar's zoom, its edit state and the edges of the block being drawn or dragged,
 * and turns pointer positions into dates. The first change of a gesture leaves idle and fixes an
 * anchor or a grab offset; later changes move the edges and then snap them to nearby session
 * edges. While a block is moved, both edges are stored shifted by the grab offset, which has to
 * come off before they are read as times. startAndEndDateFromEditState reads the result and must
 * run before the state returns to idle, which clears the offset.
 */
#include "app/calendar/CalendarStateManager.h"

#include "app/calendar/CursorStack.h"
#include "app/calendar/types/CalendarDayHours.h"
#include "app/model/date/DateHelpers.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainable.h"
#include "app/store/SessionTaskManager.h"
#include "app/store/SessionTaskQueryServiceable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kairu {

namespace {

// A zoom read back from the defaults: numbers only, within the zoom's range.
double restoredMagnification(const QVariant& stored)
{
    // Any other type, text such as "1.5" included, gives 1, and so does a number outside the
    // range.
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double value = stored.toDouble();
        // Not a number fails both tests.
        return value >= CalendarStateManager::MIN_ZOOM && value <= CalendarStateManager::MAX_ZOOM ? value : 1;
    }
    default:
        return 1;
    }
}

} // namespace

CalendarStateManager::CalendarStateManager(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_projectService(collaborators.projectService), m_appTheme(collaborators.appTheme),
      m_appState(collaborators.appState), m_settingContainer(collaborators.settingContainer),
      m_sessionTaskManager(std::move(collaborators.sessionTaskManager)),
      m_calendarManager(collaborators.calendarManager),
      m_eventControllerRepository(collaborators.eventControllerRepository),
      m_globalManager(collaborators.globalManager),
      m_sessionTaskQueryService(collaborators.sessionTaskQueryService),
      m_sessionEdges(collaborators.sessionTaskQueryService),
      m_standardDefaults(std::move(collaborators.standardDefaults)), m_cursorStack(collaborators.cursorStack),
      m_clock(collaborators.clock), m_scheduler(collaborators.scheduler), m_toasts(collaborators.toasts)
{
    m_calendarMagnification = restoredMagnification(m_standardDefaults->object(magnificationKey));
    m_initialMagnification = m_calendarMagnification;
}

CalendarStateManager::~CalendarStateManager() = default;

void CalendarStateManager::setCalendarMagnification(double magnification)
{
    m_calendarMagnification = magnification;
    Q_EMIT calendarMagnificationChanged(magnification);
}

void CalendarStateManager::onMagnifyChange(double zoom)
{
    // Idle marks the first change of a pinch, so this test must come before the state is set. An
    // edit under way would be replaced; CalendarPinch::changed refuses a pinch then.
    if (m_state.isIdle())
        onMagnifyStart();
    // The scale is added to the baseline, not multiplied: from 1.5, a scale of 1.2 gives 1.7, if
    // the range allows it. Each scale counts from the pinch's start, so the baseline must not
    // follow the zoom during the pinch.
    setState(CalendarState::magnifyDailyCalendar());
    // Not a number clamps to the smallest zoom.
    setCalendarMagnification(std::min(MAX_ZOOM, std::max(MIN_ZOOM, m_initialMagnification + zoom - 1)));
}

void CalendarStateManager::onMagnifyComplete()
{
    setState(CalendarState::idle());
    m_initialMagnification = m_calendarMagnification;
    m_standardDefaults->setDouble(magnificationKey, m_calendarMagnification);
}

void CalendarStateManager::magnify()
{
    setCalendarMagnification(std::min(MAX_ZOOM, m_calendarMagnification + ZOOM_INCREMENT));
}

void CalendarStateManager::demagnify()
{
    setCalendarMagnification(std::max(MIN_ZOOM, m_calendarMagnification - ZOOM_INCREMENT));
}

double CalendarStateManager::CALENDAR_HEIGHT() const
{
    // The height of one hour, in whole points. Positions are hours of the day times this, and
    // dateAtLocation divides by it again, so both directions must use the same rounded value.
    return std::round(m_calendarMagnification * INITIAL_CALENDAR_HEIGHT);
}

double CalendarStateManager::calendarHeightBasedOnCalendarDuration() const
{
    return CALENDAR_HEIGHT() * m_appState.defaultCalendarDurationMinute() / 60;
}

double CalendarStateManager::calendarHeightBasedOnSessionDuration() const
{
    return CALENDAR_HEIGHT() * double(m_settingContainer.sessionDurationSecond()) / 3600;
}

void CalendarStateManager::setState(const CalendarState& state)
{
    // Set before the signal, so that a directly connected slot reads the new state. When that
    // state is idle, the slot still sees the old offset and intent, which are cleared after it.
    m_state = state;
    // An edit begins or ends: the store is asked afresh for the next one.
    m_sessionEdges.clear();
    Q_EMIT stateChanged(m_state);
    if (m_state.isIdle()) {
        // The offset belongs to one move; left in place it would shift the dates of the next
        // block.
        setOffsetYLocation(0);
        setMacDragIntent(MacDragIntent::Idle);
    }
}

void CalendarStateManager::setInitialYLocation(double y)
{
    m_initialYLocation = y;
    Q_EMIT initialYLocationChanged(y);
}

void CalendarStateManager::setStartYLocation(double y)
{
    m_startYLocation = y;
    Q_EMIT startYLocationChanged(y);
}

void CalendarStateManager::setEndYLocation(double y)
{
    m_endYLocation = y;
    Q_EMIT endYLocationChanged(y);
}

void CalendarStateManager::setCurrentYLocation(double y)
{
    m_currentYLocation = y;
    Q_EMIT currentYLocationChanged(y);
}

void CalendarStateManager::setOffsetYLocation(double y)
{
    m_offsetYLocation = y;
    Q_EMIT offsetYLocationChanged(y);
}

void CalendarStateManager::setMacDragIntent(MacDragIntent intent)
{
    m_macDragIntent = intent;
    Q_EMIT macDragIntentChanged(intent);
}

void CalendarStateManager::setCurrentEditedSessionStruct(std::optional<SessionTaskStruct> task)
{
    m_currentEditedSessionStruct = std::move(task);
}

void CalendarStateManager::clearAreaChanged(QPointF location, double totalWidth,
                                            const QDateTime& refStartDate, Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    const double y = location.y();
    if (m_state.isIdle()) {
        // The right half draws a session, the left half an event; in a width of 300, x 150 is
        // already the right half.
        setState(CalendarState::editing(location.x() >= totalWidth * 0.5
                                            ? CalendarState::EditVariant(CalendarState::CreatingSessionTask{})
                                            : CalendarState::EditVariant(CalendarState::CreatingCalendar{})));
        // The anchor is where the pointer is at the first change.
        setStartYLocation(y);
        setEndYLocation(y);
        setInitialYLocation(y);
        setCurrentYLocation(y);
    } else if (m_state.isEditing()) {
        // Set before resizing, as the snap finds no target without a day.
        m_refStartDate = refStartDate;
        resizeHandler(y);
    }
}

void CalendarStateManager::sessionTaskEditChanged(const SessionTaskStruct& task,
                                                  const QDateTime& refStartDate, QPointF location,
                                                  Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    // The day comes first: the block's edges are measured from it in the first change.
    m_refStartDate = refStartDate;
    blockEditChanged(CalendarState::editing(CalendarState::SessionTask{task}), task.startDate, task.endDate,
                     location);
}

void CalendarStateManager::calendarEditChanged(const EventCalendarDomain& event,
                                               const QDateTime& refStartDate, QPointF location,
                                               Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    // The day shown, as for sessions: an event snaps to the sessions of its own day.
    m_refStartDate = refStartDate;
    blockEditChanged(CalendarState::editing(CalendarState::Calendar{event}), event.startDate, event.endDate,
                     location);
}

void CalendarStateManager::blockEditChanged(const CalendarState& newState, const QDateTime& startDate,
                                            const QDateTime& endDate, QPointF location)
{
    // Only the first change uses newState and the dates; from then on the pointer alone moves the
    // block, whatever the stored item says. Nothing happens during a pinch zoom.
    if (m_state.isIdle()) {
        setState(newState);
        initializeStartAndEndDateEdit(location.y(), startDate, endDate);
    } else if (m_state.isEditing()) {
        macMoveAndResizeHandler(location);
    }
}

void CalendarStateManager::blockDragEnded(Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    m_cursorStack.pop();
}

void CalendarStateManager::startHandleChanged(QPointF location, const QDateTime& refStartDate,
                                              Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    // Called for each move, so the flag keeps it to one pushed cursor, which startHandleEnded
    // takes off again.
    if (!m_startHandleDragging) {
        m_startHandleDragging = true;
        m_cursorStack.push(Qt::SizeVerCursor);
    }
    m_refStartDate = refStartDate;
    // The raw position goes in first, since the snap reads the stored edge and leaves it there
    // when it finds no target.
    setStartYLocation(location.y());
    getNearestEndSessionFromCalendarResizeiOS();
}

void CalendarStateManager::startHandleEnded()
{
    if (!std::exchange(m_startHandleDragging, false))
        return;
    m_cursorStack.pop();
}

void CalendarStateManager::endHandleChanged(QPointF location, const QDateTime& refStartDate,
                                            Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    if (!m_endHandleDragging) {
        m_endHandleDragging = true;
        m_cursorStack.push(Qt::SizeVerCursor);
    }
    m_refStartDate = refStartDate;
    setEndYLocation(location.y());
    getNearestStartSessionFromCalendarResizeiOS();
}

void CalendarStateManager::endHandleEnded()
{
    if (!std::exchange(m_endHandleDragging, false))
        return;
    m_cursorStack.pop();
}

double CalendarStateManager::dateToCalendarLocation(const QDateTime& date) const
{
    // The clock's reading, as the blocks are placed: on the days the clocks change the time since midnight
    // would put the pointer an hour away from the block it grabbed.
    return calendarDayHours(date, date) * CALENDAR_HEIGHT();
}

double CalendarStateManager::locationOnShownDay(const QDateTime& date) const
{
    // At 60 an hour, 23:00 of the evening before lies at -60. Until a day has been set, the date's
    // own day is used.
    return calendarDayHours(date, m_refStartDate.value_or(date)) * CALENDAR_HEIGHT();
}

void CalendarStateManager::initializeStartAndEndDateEdit(double currentYLocation, const QDateTime& startDate,
                                                         const QDateTime& endDate)
{
    const QDateTime now = m_clock.now();
    // Both ends from the day shown: a session from the evening before starts above its top.
    const double sy = locationOnShownDay(startDate.isValid() ? startDate : now);
    const double ey = locationOnShownDay(endDate.isValid() ? endDate : now);
    // The intent comes first because a move sets the offset that the next call adds. A block from
    // 100 to 160 grabbed at 120 gets offset 20 and is stored as 120 to 180; a resize adds the 0
    // left from idle.
    setMacDragIntent(currentYLocation, sy, ey);
    setStartAndEndLocationForMoveGesture(sy, ey);
}

void CalendarStateManager::setMacDragIntent(double currentYLocation, double newSdEdit, double newEdEdit)
{
    // The start edge is tested first and wins where the two zones overlap in a short block. With a
    // zone of 6, a block from 100 to 160 resizes at its start up to 106, at its end from 154, and
    // moves in between.
    if (newSdEdit + EDGE_ZONE >= currentYLocation) {
        setMacDragIntent(MacDragIntent::ResizeStartDate);
        // The edge opposite the grabbed one becomes the anchor that resizeHandler stretches from.
        setInitialYLocation(newEdEdit);
    } else if (currentYLocation >= newEdEdit - EDGE_ZONE) {
        setMacDragIntent(MacDragIntent::ResizeEndDate);
        setInitialYLocation(newSdEdit);
    } else {
        setMacDragIntent(MacDragIntent::Move);
        setYOffsetForMoveGesture(currentYLocation, newSdEdit);
    }
}

void CalendarStateManager::setStartAndEndLocationForMoveGesture(double startYLocation, double endYLocation)
{
    setStartYLocation(m_offsetYLocation + startYLocation);
    setEndYLocation(m_offsetYLocation + endYLocation);
}

void CalendarStateManager::setYOffsetForMoveGesture(double currentYLocation, double startYLocation)
{
    setOffsetYLocation(currentYLocation - startYLocation);
}

void CalendarStateManager::macMoveAndResizeHandler(QPointF location)
{
    switch (m_macDragIntent) {
    case MacDragIntent::ResizeStartDate:
    case MacDragIntent::ResizeEndDate:
        resizeHandler(location.y());
        break;
    case MacDragIntent::Move:
        moveElementHandler(location);
        break;
    case MacDragIntent::Idle:
        break;
    }
}

void CalendarStateManager::resizeHandler(double yLocation)
{
    // Kept beside the anchor so that startAndEndDateFromEditState can tell which edge moved last.
    setCurrentYLocation(yLocation);
    // The pointer may cross the anchor, and then the edges swap roles. With the anchor at 200, a
    // pointer at 150 gives 150 to 200 and one at 260 gives 200 to 260; only the edge under the
    // pointer is snapped.
    if (m_initialYLocation > yLocation) {
        setStartYLocation(yLocation);
        setEndYLocation(m_initialYLocation);
        getNearestEndSessionFromCalendarDrag();
    } else {
        setStartYLocation(m_initialYLocation);
        setEndYLocation(yLocation);
        getNearestStartSessionFromCalendarDrag();
    }
}

void CalendarStateManager::moveElementHandler(QPointF location)
{
    // Read before the start moves, or the length would change. The start takes the pointer's own
    // position, as the stored edges include the grab offset.
    const double height = m_endYLocation - m_startYLocation;
    setStartYLocation(location.y());
    setEndYLocation(location.y() + height);
    getNearestStartAndEndSessionFromCalendarDragiOS();
}

void CalendarStateManager::iOSCalendarMoveOnEndHandler()
{
    // Takes the grab offset out of the edges for good: 120 to 180 with offset 20 becomes 100 to
    // 160. The offset goes to 0 last, because both lines need it, and the edges stand for the same
    // times before and after.
    setStartYLocation(m_startYLocation - m_offsetYLocation);
    setEndYLocation(m_endYLocation - m_offsetYLocation);
    setOffsetYLocation(0);
}

QDateTime CalendarStateManager::dateAtLocation(double yLocation, const QDateTime& day) const
{
    return dateAtCalendarDayHours(yLocation / CALENDAR_HEIGHT(), day);
}

std::pair<QDateTime, QDateTime>
CalendarStateManager::startAndEndDateFromEditState(const QDateTime& refStartDate) const
{
    const int interval = optKeyPressed() ? 15 : 0;
    // An edge stored at 120 with offset 20 stands for 100, which at 60 an hour is 1 hour 40
    // minutes into the day.
    QDateTime start = dateAtLocation(m_startYLocation - m_offsetYLocation, refStartDate);
    QDateTime end = dateAtLocation(m_endYLocation - m_offsetYLocation, refStartDate);
    if (m_state.isEditingSessionTask() || m_state.isEditingCalendar()) {
        // An existing item: only the edge the last resize step moved.
        if (m_currentYLocation > m_initialYLocation)
            end = roundDateToNearestInterval(end, interval);
        else
            start = roundDateToNearestInterval(start, interval);
    } else {
        start = roundDateToNearestInterval(start, interval);
        end = roundDateToNearestInterval(end, interval);
    }
    return {start, end};
}

double CalendarStateManager::snapWindowMinutes() const
{
    // Zoomed in, a minute is taller, so the window shrinks in minutes and keeps its height in
    // points. At twice INITIAL_CALENDAR_HEIGHT it is half of CALENDAR_SNAP_SENSITIVITY.
    return INITIAL_CALENDAR_HEIGHT / CALENDAR_HEIGHT() * CALENDAR_SNAP_SENSITIVITY;
}

bool CalendarStateManager::isEditedSession(const SessionTaskViewStruct& session) const
{
    return m_currentEditedSessionStruct && m_currentEditedSessionStruct->id == session.id;
}

// A top edge meets the end of a session: preferably one ending after it within the window (the latest such),
// else one ending before it within the window.
std::optional<QDateTime> CalendarStateManager::topEdgeTarget(double yLocation, Exclusion exclusion) const
{
    if (!m_refStartDate)
        return std::nullopt;
    const double windowMsecs = snapWindowMinutes() * 60'000;
    const QDateTime d = dateAtLocation(yLocation, *m_refStartDate);
    // One lookup at the edge and one a window later. With a 10 minute window and the edge at
    // 10:00, ends at 9:55 and 10:07 give 10:07, although 9:55 is nearer. An end at 9:45 alone
    // comes back from both lookups, and 15 minutes is too far.
    const auto a = m_sessionEdges.nearestEnd(d);
    const auto b = m_sessionEdges.nearestEnd(d.addMSecs(qint64(windowMsecs)));
    if (!b)
        return std::nullopt;
    // Whether the edited session is left out depends on the exclusion: always does so in every
    // case, whenBothFound only if the lookup at the edge found a session too, none in no case. A
    // session left out gives no target, not the next best one.
    const auto allowed = [&](const SessionTaskViewStruct& session, bool excludable) {
        return !(excludable && isEditedSession(session));
    };
    if (!a)
        return allowed(*b, exclusion == Exclusion::always) ? std::optional(b->endDate) : std::nullopt;
    if (a->endDate == b->endDate) {
        const bool within = std::abs(double(d.msecsTo(a->endDate))) <= windowMsecs;
        return within && allowed(*a, exclusion != Exclusion::none) ? std::optional(a->endDate) : std::nullopt;
    }
    return allowed(*b, exclusion != Exclusion::none) ? std::optional(b->endDate) : std::nullopt;
}

// The mirror image: a bottom edge meets the start of a session, preferably one starting before it.
std::optional<QDateTime> CalendarStateManager::bottomEdgeTarget(double yLocation, Exclusion exclusion) const
{
    if (!m_refStartDate)
        return std::nullopt;
    const double windowMsecs = snapWindowMinutes() * 60'000;
    const QDateTime d = dateAtLocation(yLocation, *m_refStartDate);
    const auto a = m_sessionEdges.nearestStart(d);
    // The second lookup is one window earlier: edge 12:00, window 10 minutes, starts at 11:53 and
    // 12:02 give 11:53.
    const auto b = m_sessionEdges.nearestStart(d.addMSecs(-qint64(windowMsecs)));
    if (!b)
        return std::nullopt;
    const auto allowed = [&](const SessionTaskViewStruct& session, bool excludable) {
        return !(excludable && isEditedSession(session));
    };
    if (!a)
        return allowed(*b, exclusion == Exclusion::always) ? std::optional(b->startDate) : std::nullopt;
    if (a->startDate == b->startDate) {
        const bool within = std::abs(double(d.msecsTo(a->startDate))) <= windowMsecs;
        return within && allowed(*a, exclusion != Exclusion::none) ? std::optional(a->startDate)
                                                                   : std::nullopt;
    }
    return allowed(*b, exclusion != Exclusion::none) ? std::optional(b->startDate) : std::nullopt;
}

// A snapped edge is placed on the day shown, where its moment is drawn (the evening before above the top,
// the next morning below the bottom), and never past the other edge: the start stays before the end.
void CalendarStateManager::snapStartTo(const std::optional<QDateTime>& target, double offset)
{
    if (!target)
        return;
    // The offset puts the snapped edge into the same shifted form as the stored ones. A target
    // beyond the end is dropped, not clamped, and the edge stays where the pointer put it.
    const double y = locationOnShownDay(*target) + offset;
    if (y <= m_endYLocation)
        setStartYLocation(y);
}

void CalendarStateManager::snapEndTo(const std::optional<QDateTime>& target, double offset)
{
    if (!target)
        return;
    const double y = locationOnShownDay(*target) + offset;
    if (y >= m_startYLocation)
        setEndYLocation(y);
}

void CalendarStateManager::getNearestEndSessionFromCalendarDrag()
{
    // No offset is added back, as it is 0 while a block is drawn or resized by its edge.
    snapStartTo(topEdgeTarget(m_startYLocation - m_offsetYLocation, Exclusion::whenBothFound), 0);
}

void CalendarStateManager::getNearestStartSessionFromCalendarDrag()
{
    snapEndTo(bottomEdgeTarget(m_endYLocation - m_offsetYLocation, Exclusion::whenBothFound), 0);
}

void CalendarStateManager::getNearestEndSessionFromCalendarResizeiOS()
{
    snapStartTo(topEdgeTarget(m_startYLocation - m_offsetYLocation, Exclusion::none), m_offsetYLocation);
}

void CalendarStateManager::getNearestStartSessionFromCalendarResizeiOS()
{
    snapEndTo(bottomEdgeTarget(m_endYLocation, Exclusion::none), m_offsetYLocation);
}

void CalendarStateManager::getNearestStartAndEndSessionFromCalendarDragiOS()
{
    if (!m_refStartDate)
        return;
    const double top = m_startYLocation - m_offsetYLocation;
    const double bottom = m_endYLocation - m_offsetYLocation;
    // Shifts to where the target is drawn on the day shown, a session's edge across midnight included.
    const auto shift = [&](double edge, const std::optional<QDateTime>& target) -> std::optional<double> {
        if (!target)
            return std::nullopt;
        return locationOnShownDay(*target) - edge;
    };
    // The moved session itself is left out in every case, or its old edges would catch the block.
    const auto byTop = shift(top, topEdgeTarget(top, Exclusion::always));
    const auto byBottom = shift(bottom, bottomEdgeTarget(bottom, Exclusion::always));
    // The smaller shift wins, the top on a tie: +8 for the top and -5 for the bottom move the
    // whole block up 5.
    std::optional<double> chosen = byTop;
    if (byBottom && (!chosen || std::abs(*byBottom) < std::abs(*chosen)))
        chosen = byBottom;
    if (!chosen)
        return;
    // Taken before the start moves, then added to the new start, so the snap keeps the block's
    // length. A shift is a distance and needs no offset.
    const double blockHeight = m_endYLocation - m_startYLocation;
    setStartYLocation(m_startYLocation + *chosen);
    setEndYLocation(m_startYLocation + blockHeight);
}

} // namespace kairu
