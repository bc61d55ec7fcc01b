/*
 * Assembles the whole panel in its constructor: the actions first, then the hidden delete key, the
 * header and the rows, with the key and the rows both acting through the same actions object.
 */
#include "gui/calendar/NewCalendarContextMenu.h"

#include "app/design/types/ToastQueue.h"
#include "app/store/ProjectService.h"
#include "gui/calendar/ContextMenuHeader.h"
#include "gui/calendar/ContextMenuRows.h"
#include "gui/calendar/ContextMenuServicesOf.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

// The task manager must not be null, as it is dereferenced while the members are set up. It has to
// be declared before the actions: they are built from the member, the parameter being already
// moved from, and are destroyed before it.
NewCalendarContextMenu::NewCalendarContextMenu(const ViewContext& context, CalendarContextMenuModel model,
                                               std::shared_ptr<SessionTaskManager> sessionTaskManager,
                                               QWidget* parent)
    : QWidget(parent), m_sessionTaskManager(std::move(sessionTaskManager)),
      m_actions(contextMenuServices(context, *m_sessionTaskManager), context.services().calendarManager,
                std::move(model))
{
    const ViewServices& services = context.services();
    // Read back from the actions because `model` was moved into them.
    const EventCalendarDomain& event = m_actions.model().event;
    ContextMenuRows::bindHiddenKey(this, services.appState, KSModifier::KSDelete,
                                   QStringLiteral("$delete_calendar_event"),
                                   [this] { m_actions.deleteCalendarEvent(); });
    m_header =
        new ContextMenuHeader(TimelineItemModel(TimelineItemModel::Calendar{event}, services.projectService),
                              CalendarContextMenuActions::headerScrolls(event),
                              TimelineRowServices{services.projectService, services.toastQueue}, this);
    ContextMenuRows::layOut(this, m_header, m_actions.entries(),
                            [this](ContextMenuEntry::Action action) { m_actions.run(action); });
}

} // namespace kairu
