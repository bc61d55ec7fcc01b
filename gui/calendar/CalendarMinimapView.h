#pragma once

#include "gui/calendar/CalendarMinimapGeometry.h"

#include <QWidget>

namespace kairu {

class CalendarStateManager;
class Clock;
class ScrollOffsetCalendarViewModel;

// The whole day in an 8-point strip above the day calendar: its blocks as bars, now on today, and a box over
// the part the calendar shows. It only displays: clicks and drags pass to what lies beneath. Follows the
// scroll position and every change of the calendar's state (a zoom changes the day's height).
class CalendarMinimapView : public QWidget
{
    Q_OBJECT

public:
    using Model = CalendarMinimapModel;

    // The services outlive the view.
    CalendarMinimapView(CalendarStateManager& calendarStateManager, Model model,
                        ScrollOffsetCalendarViewModel& scrollOffsetModel, const Clock& clock,
                        QWidget* parent = nullptr);

    const Model& model() const { return m_model; }
    void setModel(Model model);
    CalendarMinimapGeometry minimapGeometry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarStateManager& m_calendarStateManager;
    Model m_model;
    ScrollOffsetCalendarViewModel& m_scrollOffsetModel;
    const Clock& m_clock;
};

} // namespace kairu
