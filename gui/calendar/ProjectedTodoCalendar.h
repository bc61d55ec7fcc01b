#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QWidget>

namespace kairu {

class CalendarStateManager;
class ProjectedTodoModel;

// The projected blocks of the todo model, drawn striped in their colour over the day's session column, each
// with its start time, title and category in white. The column's top is midnight; the widget takes no
// pointer events, so clicks reach the day beneath. Repaints when the model computes its blocks again and
// when the zoom changes.
class ProjectedTodoCalendar : public QWidget
{
    Q_OBJECT

public:
    // Both outlive the view.
    ProjectedTodoCalendar(ProjectedTodoModel& model, CalendarStateManager& calendarStateManager,
                          QWidget* parent = nullptr);

    // The model's blocks at the calendar's current hour height.
    QList<NewCalendarItemModel> calculatedTodoCalendars() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ProjectedTodoModel& m_model;
    CalendarStateManager& m_calendarStateManager;
    // Keeps the model's blocks moving with the clock while they show.
    Cancellable m_watching;
};

} // namespace kairu
