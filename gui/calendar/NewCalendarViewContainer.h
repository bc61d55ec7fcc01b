#pragma once

#include "app/calendar/NewCalendarViewContainerModel.h"
#include "gui/calendar/NewCalendarView.h"

#include <QWidget>

namespace kairu {

class Context;

// One day of the day calendar as a screen embeds it: makes the day's data model once for the life of its
// calendar and tells the calendar whether to show the user's events, following the setting. A pane for
// another day is a new container. Two containers are equal when their models are, so a screen need not
// rebuild one whose model did not change.
class NewCalendarViewContainer : public QWidget
{
    Q_OBJECT

public:
    using Model = NewCalendarViewContainerModel;

    // The services and the store's main context outlive the container.
    NewCalendarViewContainer(Model model, NewCalendarView::Services services, Context& context,
                             QWidget* parent = nullptr);

    const Model& model() const { return m_model; }
    NewCalendarView* calendarView() const { return m_calendarView; }

    friend bool operator==(const NewCalendarViewContainer& a, const NewCalendarViewContainer& b)
    {
        return a.m_model == b.m_model;
    }

private:
    Model m_model;
    NewCalendarView* m_calendarView;
};

} // namespace kairu
