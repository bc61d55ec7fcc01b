#pragma once

#include "app/calendar/CalendarContextMenuActions.h"

#include <QWidget>
#include <memory>

namespace kairu {

class ContextMenuHeader;
class ViewContext;

// The panel a click on one of the user's calendar events opens: the event as a timeline row, then start a
// focus session, log it as a past session, and, where its calendar takes changes, edit and delete. The Delete
// key deletes whatever the calendar allows; the calendar has the last word.
class NewCalendarContextMenu : public QWidget
{
    Q_OBJECT

public:
    NewCalendarContextMenu(const ViewContext& context, CalendarContextMenuModel model,
                           std::shared_ptr<SessionTaskManager> sessionTaskManager, QWidget* parent = nullptr);

    CalendarContextMenuActions& actions() { return m_actions; }
    ContextMenuHeader* header() const { return m_header; }

private:
    std::shared_ptr<SessionTaskManager> m_sessionTaskManager;
    CalendarContextMenuActions m_actions;
    ContextMenuHeader* m_header;
};

} // namespace kairu
