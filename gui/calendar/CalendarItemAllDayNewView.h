#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"

#include <QWidget>

namespace kairu {

// One row of the day calendar's all-day strip: a slim bar in the event's colour with its title, 20 points
// high and as wide as offered. It has no actions of its own; the day calendar handles clicks and drags.
class CalendarItemAllDayNewView : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarItemAllDayNewView(NewCalendarItemModel model, QWidget* parent = nullptr);

    const NewCalendarItemModel& model() const { return m_model; }
    void setModel(NewCalendarItemModel model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NewCalendarItemModel m_model;
};

} // namespace kairu
