/*
 * Turns the mouse, drag, wheel and gesture events of the calendar's widgets into calls on its
 * shared services, through one event filter. A watched widget is filed under a role; a pointer
 * event looks the role up, runs through the drag gesture and comes out as a change, an end or a
 * tap, which then picks the service call. Only one widget is held at a time, and the press, the
 * gesture and the hovered handles are the state that later events rely on. Drops and zooming need
 * no role and take their own paths.
 */
#include "gui/calendar/NewCalendarInteractions.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/CursorStack.h"
#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/settings/appstate/AppState.h"
#include "gui/calendar/CalendarItemAllDayNewView.h"
#include "gui/calendar/NewCalendarContentView.h"
#include "gui/calendar/NewCalendarGridGeometry.h"
#include "gui/calendar/NewCalendarItemView.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPixmap>
#include <QScopeGuard>
#include <QWheelEvent>

namespace kairu {

namespace {

// A wheel's notch, in eighths of a degree.
constexpr double notchDelta = 120;

} // namespace

NewCalendarInteractions::NewCalendarInteractions(NewCalendarView& view, NewCalendarView::Services services)
    : QObject(&view), m_view(view), m_services(services),
      m_pinch(services.calendarStateManager, services.instr, services.scheduler),
      m_dropDelegate(view.viewModel().today(), services.calendarStateManager, services.calendarManager)
{
}

// As a child of the view, this object can be destroyed when the view's own members are already
// gone, so the cleanup uses the services and the pinch and leaves m_view alone.
NewCalendarInteractions::~NewCalendarInteractions()
{
    // A wheel's pinch still waiting for its end ends now, so the calendar does not stay in it.
    if (m_pinch.isPinching())
        m_pinch.ended();
    // A handle hovered as the calendar goes gives its cursor back.
    for (int i = 0; i < m_hoveredHandles.size(); ++i)
        m_services.calendarStateManager.cursorStack().pop();
}

void NewCalendarInteractions::watchBlocksArea(QWidget* area)
{
    m_roles.insert(area, Role::blocksArea);
    area->installEventFilter(this);
}

void NewCalendarInteractions::watchBlock(NewCalendarItemView* block)
{
    m_roles.insert(block, Role::block);
    block->installEventFilter(this);
    // The entry has to go with the block, or a later widget created at the same address would
    // inherit its role. By the time the signal comes only the QObject part is left, so the pointer
    // serves as a key and nothing else.
    connect(block, &QObject::destroyed, this, [this](QObject* gone) { m_roles.remove(gone); });
}

void NewCalendarInteractions::watchAllDayRow(CalendarItemAllDayNewView* row)
{
    m_roles.insert(row, Role::allDay);
    row->installEventFilter(this);
    connect(row, &QObject::destroyed, this, [this](QObject* gone) { m_roles.remove(gone); });
}

void NewCalendarInteractions::watchShellHandles(QWidget* startHandle, QWidget* endHandle)
{
    m_roles.insert(startHandle, Role::startHandle);
    m_roles.insert(endHandle, Role::endHandle);
    startHandle->installEventFilter(this);
    endHandle->installEventFilter(this);
}

void NewCalendarInteractions::watchEditingLayer(QWidget* layer)
{
    m_roles.insert(layer, Role::editingLayer);
    layer->installEventFilter(this);
}

// No role is stored: dropEvent() is reached by comparing the watched object with the view's
// content, so this has to be given that same widget.
void NewCalendarInteractions::watchDropTarget(QWidget* content)
{
    content->setAcceptDrops(true);
    content->installEventFilter(this);
}

// Wheel and gesture events are taken from whichever widget the filter is on, so the widgets
// watched for a role zoom as well.
void NewCalendarInteractions::watchZoom(QWidget* widget)
{
    widget->installEventFilter(this);
}

// The caller owns the result until it hands it to a drag.
QMimeData* NewCalendarInteractions::allDayDragData(const NewCalendarItemModel& model)
{
    auto* data = new QMimeData;
    data->setText(model.id);
    return data;
}

CalendarDropInfo NewCalendarInteractions::dropInfo(const QMimeData& data, double y)
{
    CalendarDropInfo info;
    info.y = y;
    for (const QString& format : data.formats())
        info.items.append({format, data.data(format)});
    return info;
}

// The two axes are measured against different widgets: x against the view, y against the scrolling
// content, so that scrolling does not change the time a point stands for. A point 142 down the
// content gives 142 - 22 = 120, which is two hours into the day at 60 an hour. The widget must lie
// inside both for the mapping to work.
QPointF NewCalendarInteractions::calendarLocation(const QWidget* widget, const QPointF& position) const
{
    return {widget->mapTo(&m_view, position).x(),
            widget->mapTo(m_view.content(), position).y() - NewCalendarGridGeometry::contentTop};
}

// Returning true keeps the event from the widget; returning false lets the widget handle it as if
// it were not watched.
bool NewCalendarInteractions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Hide:
        if (const Role role = m_roles.value(watched, Role::none); role != Role::none)
            return pointerEvent(static_cast<QWidget*>(watched), role, event);
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return watched == m_view.content() && dropEvent(m_view.content(), event);
    case QEvent::NativeGesture:
    case QEvent::Wheel:
        return zoomEvent(event);
    default:
        return false;
    }
}

bool NewCalendarInteractions::pointerEvent(QWidget* widget, Role role, QEvent* event)
{
    const bool handle = role == Role::startHandle || role == Role::endHandle;
    switch (event->type()) {
    case QEvent::Enter:
        if (handle)
            hovered(widget, true);
        return false;
    case QEvent::Leave:
    case QEvent::Hide:
        // Leave and Hide may both arrive for one handle; hovered() acts on the first and ignores
        // the second.
        if (handle)
            hovered(widget, false);
        // A handle that goes while held (the edit was saved from the keyboard) gives back its cursor.
        if (event->type() == QEvent::Hide && widget == m_pressed) {
            if (handle)
                ended(widget, role, Qt::NoModifier);
            // A block or the empty area hidden in mid-drag is dropped here without ended(), so
            // nothing is submitted for it. With m_pressed cleared, a release that still arrives is
            // passed on to the widget.
            m_gesture.cancel();
            m_pressed = nullptr;
        }
        return false;
    default:
        break;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Outside a block's rounded corners the press belongs to what lies beneath.
        if (role == Role::block && !static_cast<NewCalendarItemView*>(widget)->hitTest(mouse->position()))
            return false;
        // The area and the blocks start dragging after 1, the handles with no distance at all.
        // Rows and the editing layer use the desktop's own threshold, so a slightly unsteady click
        // on them still counts as a click.
        double minimumDistance = 1;
        if (handle)
            minimumDistance = 0;
        else if (role == Role::allDay || role == Role::editingLayer)
            minimumDistance = QApplication::startDragDistance();
        // This is set before changed() runs, because a change on an all-day row clears it again.
        m_pressed = widget;
        m_gesture = CalendarDragGesture(minimumDistance);
        // The press can already be the first change, so it is reported here and not left to the
        // first move.
        if (m_gesture.press(mouse->position()) == CalendarDragGesture::Step::changed)
            changed(widget, role, calendarLocation(widget, mouse->position()), mouse->modifiers());
        return true;
    }
    // Moves with no press on this widget go through to it, which is what lets a block update its
    // resize cursor as the pointer passes over.
    if (widget != m_pressed)
        return false;
    if (event->type() == QEvent::MouseMove) {
        // This is read before move(), which may itself start the drag; afterwards the first step
        // could not be told from later ones.
        const bool began = !m_gesture.isDragging();
        if (m_gesture.move(mouse->position()) != CalendarDragGesture::Step::changed)
            return role != Role::block;
        // A drag starts where the pointer went down: a drawn block is anchored there, and a block is moved or
        // resized by the edge it was grabbed at, not by where the pointer is a point later.
        if (began && (role == Role::blocksArea || role == Role::block))
            changed(widget, role, calendarLocation(widget, m_gesture.pressPosition()), mouse->modifiers());
        // On a first step this is the second report. A block pressed at y 4 with the pointer now
        // at y 7 reports 4, then 7, so the edit starts from the grabbed edge and still catches up
        // with the pointer.
        changed(widget, role, calendarLocation(widget, mouse->position()), mouse->modifiers());
        // A block keeps its own hover while dragged.
        return role != Role::block;
    }
    // Another button let go during a drag is swallowed and the drag carries on.
    if (mouse->button() != Qt::LeftButton)
        return true;
    // The press is forgotten before the outcome is handled, because saving may hide the widget,
    // and a Hide that still found it pressed would end the drag a second time.
    m_pressed = nullptr;
    switch (m_gesture.release()) {
    case CalendarDragGesture::Step::ended:
        ended(widget, role, mouse->modifiers());
        break;
    case CalendarDragGesture::Step::tapped:
        tapped(widget, role);
        break;
    default:
        break;
    }
    return true;
}

void NewCalendarInteractions::changed(QWidget* widget, Role role, const QPointF& location,
                                      Qt::KeyboardModifiers modifiers)
{
    CalendarStateManager& manager = m_services.calendarStateManager;
    const QDateTime& today = m_view.viewModel().today();
    // The view is held for the whole step, and the guard lets go again on every way out of the
    // switch.
    m_view.holdForEditStep(true);
    const auto release = qScopeGuard([this] { m_view.holdForEditStep(false); });
    switch (role) {
    case Role::blocksArea:
        manager.clearAreaChanged(location, m_view.width(), today, modifiers);
        break;
    case Role::block: {
        // A block whose model is neither a session nor a calendar event takes part in the gesture
        // but changes nothing.
        const NewCalendarItemModel& model = static_cast<NewCalendarItemView*>(widget)->model();
        if (const auto* session = std::get_if<NewCalendarItemModel::Session>(&model.variant))
            manager.sessionTaskEditChanged(session->task, today, location, modifiers);
        else if (const auto* calendar = std::get_if<NewCalendarItemModel::Calendar>(&model.variant))
            manager.calendarEditChanged(calendar->event, today, location, modifiers);
        break;
    }
    case Role::startHandle:
        manager.startHandleChanged(location, today, modifiers);
        break;
    case Role::endHandle:
        manager.endHandleChanged(location, today, modifiers);
        break;
    case Role::allDay:
        // The row's event leaves as text; the drag runs on its own from the next turn.
        m_gesture.cancel();
        m_pressed = nullptr;
        // Running a drag blocks until the drop, so it is put off until this mouse event has been
        // dealt with. The row may be deleted in between, hence the guarded pointer.
        QMetaObject::invokeMethod(
            this,
            [this,
             row = QPointer<CalendarItemAllDayNewView>(static_cast<CalendarItemAllDayNewView*>(widget))] {
                if (row)
                    startAllDayDrag(row);
            },
            Qt::QueuedConnection);
        break;
    case Role::editingLayer:
    case Role::none:
        break;
    }
}

void NewCalendarInteractions::ended(QWidget* widget, Role role, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(widget)
    CalendarStateManager& manager = m_services.calendarStateManager;
    switch (role) {
    case Role::blocksArea:
        manager.handleCreateSessionOrCalendarFromLongPress(m_view.viewModel().today());
        break;
    case Role::block:
        // The release's keys count: Alt held as the block is let go rounds its times.
        manager.blockDragEnded(modifiers);
        // This comes after blockDragEnded(), so that the rounded times are the ones submitted.
        manager.handleSubmitEdit();
        break;
    case Role::startHandle:
        // Letting go of a handle ends that drag but submits nothing, so the edit stays open for
        // further changes.
        manager.startHandleEnded();
        break;
    case Role::endHandle:
        manager.endHandleEnded();
        break;
    // A drag across the editing layer ends here with no effect; only a tap on it saves.
    default:
        break;
    }
}

void NewCalendarInteractions::tapped(QWidget* widget, Role role)
{
    CalendarStateManager& manager = m_services.calendarStateManager;
    AppState& appState = m_services.appState;
    switch (role) {
    case Role::block: {
        // During an edit a tap on a block opens no menu, so the context models are left as they
        // are.
        if (manager.state().isEditing())
            return;
        const NewCalendarItemModel& model = static_cast<NewCalendarItemView*>(widget)->model();
        if (const auto* session = std::get_if<NewCalendarItemModel::Session>(&model.variant))
            appState.setSessionContextModel(SessionContextMenuModel{
                ComponentPosition::GlobalPage, session->task, UsageInstrumentation::Source::SessionCalendar});
        else if (const auto* calendar = std::get_if<NewCalendarItemModel::Calendar>(&model.variant))
            appState.setCalendarContextModel(
                CalendarContextMenuModel{calendar->event, ComponentPosition::GlobalPage});
        break;
    }
    case Role::allDay: {
        const NewCalendarItemModel& model = static_cast<CalendarItemAllDayNewView*>(widget)->model();
        if (const auto* calendar = std::get_if<NewCalendarItemModel::Calendar>(&model.variant))
            appState.setCalendarContextModel(
                CalendarContextMenuModel{calendar->event, ComponentPosition::GlobalPage});
        break;
    }
    case Role::editingLayer:
        manager.handleSubmitEdit();
        break;
    default:
        break;
    }
}

// The set keeps pushes and pops in balance: a handle pushes only when newly added and pops only
// when it was really in the set. Enter, Leave, Hide thus gives one push and one pop.
void NewCalendarInteractions::hovered(QWidget* handle, bool in)
{
    CursorStack& cursors = m_services.calendarStateManager.cursorStack();
    if (in && !m_hoveredHandles.contains(handle)) {
        m_hoveredHandles.insert(handle);
        cursors.push(Qt::SizeVerCursor);
    } else if (!in && m_hoveredHandles.remove(handle)) {
        cursors.pop();
    }
}

bool NewCalendarInteractions::dropEvent(QWidget* content, QEvent* event)
{
    // This has to come before the cast below, since Qt's leave event is not a QDropEvent and
    // carries neither data nor a position.
    if (event->type() == QEvent::DragLeave) {
        m_dropDelegate.dropExited({});
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const CalendarDropInfo info =
        dropInfo(*drop->mimeData(), drop->position().y() - NewCalendarGridGeometry::contentTop);
    Q_UNUSED(content)
    switch (event->type()) {
    case QEvent::DragEnter:
        if (!CalendarDropDelegate::validateDrop(info)) {
            // Qt sends no moves and no drop to a widget that refused the enter, so the cases below
            // do not validate again.
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        m_dropDelegate.dropEntered(info);
        return true;
    case QEvent::DragMove:
        drop->acceptProposedAction();
        m_dropDelegate.dropUpdated(info);
        return true;
    case QEvent::Drop:
        drop->acceptProposedAction();
        m_dropDelegate.performDrop(info);
        return true;
    default:
        return false;
    }
}

bool NewCalendarInteractions::zoomEvent(QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A wheel without Ctrl, or one turned only sideways, is passed on so that the calendar can
        // scroll.
        if (!wheel->modifiers().testFlag(Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        // The turn is given in notches, so a delta of 240 is 2 and a fine wheel's 30 is 0.25. When
        // the pinch declines, the event goes on unused.
        if (!m_pinch.wheel(wheel->angleDelta().y() / notchDelta))
            return false;
        wheel->accept();
        return true;
    }
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        m_nativeScale = 1;
        return false;
    case Qt::ZoomNativeGesture:
        // The desktop reports each step's change; the pinch's scale is their sum on 1.
        m_nativeScale += gesture->value();
        if (!m_pinch.changed(m_nativeScale))
            return false;
        gesture->accept();
        return true;
    case Qt::EndNativeGesture:
        m_nativeScale = 1;
        // A gesture the pinch never took up has nothing to end, and its last event is left to
        // others.
        if (!m_pinch.isPinching())
            return false;
        m_pinch.ended();
        return true;
    default:
        return false;
    }
}

void NewCalendarInteractions::startAllDayDrag(CalendarItemAllDayNewView* row)
{
    // The drag belongs to the row and is not deleted here, as Qt disposes of it after use.
    auto* drag = new QDrag(row);
    drag->setMimeData(allDayDragData(row->model()));
    // The row stays where it is; nothing follows the pointer but the calendar's own preview.
    QPixmap empty(1, 1);
    empty.fill(Qt::transparent);
    drag->setPixmap(empty);
    // This runs its own event loop until the drop, and the row may be gone when it returns, so
    // nothing after it may touch the row.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace kairu
