#pragma once

#include "app/calendar/SessionContextMenuActions.h"

#include <QWidget>
#include <memory>

namespace kairu {

class ContextMenuHeader;
class ViewContext;

// The panel a click on a stored session or break opens (from the day calendar or the recent notes): the
// record as a timeline row, then start again, edit and delete. Return edits and Delete deletes.
class NewSessionContextMenu : public QWidget
{
    Q_OBJECT

public:
    NewSessionContextMenu(const ViewContext& context, SessionContextMenuModel model,
                          std::shared_ptr<SessionTaskManager> sessionTaskManager, QWidget* parent = nullptr);

    SessionContextMenuActions& actions() { return m_actions; }
    ContextMenuHeader* header() const { return m_header; }

private:
    std::shared_ptr<SessionTaskManager> m_sessionTaskManager;
    SessionContextMenuActions m_actions;
    ContextMenuHeader* m_header;
};

} // namespace kairu
