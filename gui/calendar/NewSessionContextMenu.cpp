/*
 * Sets up the menu panel for one stored record in its constructor, where hidden keys, header and
 * rows are all wired to the same SessionContextMenuActions. A key or a clicked row then ends in a
 * method of that object.
 */
#include "gui/calendar/NewSessionContextMenu.h"

#include "app/design/types/ToastQueue.h"
#include "app/store/ProjectService.h"
#include "gui/calendar/ContextMenuHeader.h"
#include "gui/calendar/ContextMenuRows.h"
#include "gui/calendar/ContextMenuServicesOf.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

// Member order matters here: m_sessionTaskManager is declared before m_actions, so it already
// holds the pointer when it is dereferenced to make the services. The parameter has been moved
// from by then. The pointer must not be null.
NewSessionContextMenu::NewSessionContextMenu(const ViewContext& context, SessionContextMenuModel model,
                                             std::shared_ptr<SessionTaskManager> sessionTaskManager,
                                             QWidget* parent)
    : QWidget(parent), m_sessionTaskManager(std::move(sessionTaskManager)),
      m_actions(contextMenuServices(context, *m_sessionTaskManager), std::move(model))
{
    const ViewServices& services = context.services();
    // The model was moved into m_actions, so the record is read back from there, not from the
    // parameter.
    const SessionTaskStruct& task = m_actions.model().task;
    ContextMenuRows::bindHiddenKey(this, services.appState, KSModifier::KSDelete,
                                   SessionContextMenuActions::deleteTitle(task),
                                   [this] { m_actions.deleteSession(); });
    ContextMenuRows::bindHiddenKey(this, services.appState, KSModifier::KSEnter,
                                   SessionContextMenuActions::editTitle(task),
                                   [this] { m_actions.editSession(); });
    m_header = new ContextMenuHeader(
        TimelineItemModel(
            TimelineItemModel::Session{task, TimelineItemModel::TimingDisplayVariant::startToEndHour()},
            services.projectService),
        SessionContextMenuActions::headerScrolls(task),
        TimelineRowServices{services.projectService, services.toastQueue}, this);
    ContextMenuRows::layOut(this, m_header, m_actions.entries(),
                            [this](ContextMenuEntry::Action action) { m_actions.run(action); });
}

} // namespace kairu
