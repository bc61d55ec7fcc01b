#pragma once

#include "app/calendar/CalendarDragGesture.h"
#include "app/calendar/CalendarDropDelegate.h"
#include "app/calendar/CalendarPinch.h"
#include "gui/calendar/NewCalendarView.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QDropEvent;
class QMimeData;

namespace kairu {

class CalendarItemAllDayNewView;
class NewCalendarItemView;

// Every way the user acts on one day calendar, turned into calls of the calendar's shared services: drags on
// the empty area draw a session (right of the middle) or an event (left of it); drags on a block move or
// resize it and save it when let go; a click on a block while nothing is edited opens its menu; the editing
// block's handles move its edges; while editing, a click on the pale layer or Return saves and Delete
// deletes; text dropped on the grid becomes an event; a pinch or Ctrl with the wheel zooms, but not while
// editing. Positions are measured in the calendar area: x from the calendar's left edge, y from the top of
// the day. It watches the calendar's widgets; the calendar owns it.
class NewCalendarInteractions : public QObject
{
    Q_OBJECT

public:
    // The calendar and its services outlive the interactions.
    NewCalendarInteractions(NewCalendarView& view, NewCalendarView::Services services);
    ~NewCalendarInteractions() override;

    // Watches a widget of the calendar for the role it plays.
    void watchBlocksArea(QWidget* area);
    void watchBlock(NewCalendarItemView* block);
    void watchAllDayRow(CalendarItemAllDayNewView* row);
    void watchShellHandles(QWidget* startHandle, QWidget* endHandle);
    void watchEditingLayer(QWidget* layer);
    void watchDropTarget(QWidget* content);
    void watchZoom(QWidget* widget);

    // The text an all-day row offers when dragged out: its event's id, as UTF-8 plain text.
    static QMimeData* allDayDragData(const NewCalendarItemModel& model);
    // What a drag over the calendar offers, for the drop delegate; `y` in the calendar area.
    static CalendarDropInfo dropInfo(const QMimeData& data, double y);

    CalendarPinch& pinch() { return m_pinch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Role { none, blocksArea, block, allDay, startHandle, endHandle, editingLayer };

    QPointF calendarLocation(const QWidget* widget, const QPointF& position) const;
    bool pointerEvent(QWidget* widget, Role role, QEvent* event);
    void changed(QWidget* widget, Role role, const QPointF& location, Qt::KeyboardModifiers modifiers);
    void ended(QWidget* widget, Role role, Qt::KeyboardModifiers modifiers);
    void tapped(QWidget* widget, Role role);
    void hovered(QWidget* handle, bool in);
    bool dropEvent(QWidget* content, QEvent* event);
    bool zoomEvent(QEvent* event);
    void startAllDayDrag(CalendarItemAllDayNewView* row);

    NewCalendarView& m_view;
    NewCalendarView::Services m_services;
    CalendarPinch m_pinch;
    CalendarDropDelegate m_dropDelegate;
    QHash<QObject*, Role> m_roles;
    QPointer<QWidget> m_pressed;
    CalendarDragGesture m_gesture;
    // Handles under the pointer, each with the resize cursor it pushed.
    QSet<QWidget*> m_hoveredHandles;
    // A trackpad pinch's scale so far.
    double m_nativeScale = 1;
};

} // namespace kairu
