/*
 * Builds the rows of a session record's menu and carries out the row picked. The static functions
 * work from the task alone, and the member functions apply them to the model this object was built
 * with. Each handler passes the task to a service first and clears the app state's model last, so
 * the menu goes away whether or not the service did anything.
 */
#include "app/calendar/SessionContextMenuActions.h"

#include "app/calendar/ContextMenuHeaderRule.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskManager.h"

namespace kairu {

SessionContextMenuActions::SessionContextMenuActions(ContextMenuServices services,
                                                     SessionContextMenuModel model)
    : m_services(services), m_model(std::move(model))
{
}

// Only `rest` counts as a break, and the titles, the start row and so the whole menu follow from
// this one test.
bool SessionContextMenuActions::isBreak(const SessionTaskStruct& task)
{
    return task.type == SessionTaskType::rest;
}

QString SessionContextMenuActions::editTitle(const SessionTaskStruct& task)
{
    return isBreak(task) ? QStringLiteral("$edit_break") : QStringLiteral("$edit_session");
}

QString SessionContextMenuActions::deleteTitle(const SessionTaskStruct& task)
{
    return isBreak(task) ? QStringLiteral("$delete_break") : QStringLiteral("$delete_session");
}

QList<ContextMenuEntry> SessionContextMenuActions::entries(const SessionTaskStruct& task, SessionState state)
{
    using Action = ContextMenuEntry::Action;
    using Variant = ContextMenuEntry::Variant;
    // Rows come out in display order. A focus record gives start, edit and delete when `state` is
    // outside `sessionPossibleStates()`, and just edit and delete otherwise; a break gives those
    // two in any state.
    QList<ContextMenuEntry> rows;
    if (!isBreak(task) && !sessionPossibleStates().contains(state))
        rows.append({localizedString(QStringLiteral("$start_session")) + QStringLiteral(": ") + task.name,
                     QStringLiteral("play"), Variant::Default, Action::startSession});
    rows.append({editTitle(task), QStringLiteral("edit"), Variant::Default, Action::edit});
    rows.append({deleteTitle(task), QStringLiteral("trash"), Variant::Danger, Action::delete_});
    return rows;
}

StartSessionParams SessionContextMenuActions::startSessionParams(const SessionTaskStruct& task)
{
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::free;
    params.title = task.name;
    params.projectId = task.projectId;
    params.skipBreathe = false;
    return params;
}

bool SessionContextMenuActions::headerScrolls(const SessionTaskStruct& task)
{
    return notesHaveLineBreak(task.notes) || notesExceedContextMenuLimit(task.notes);
}

// The timer's state is read on each call and not kept, so rows fetched before a session starts can
// still offer the start row afterwards.
QList<ContextMenuEntry> SessionContextMenuActions::entries() const
{
    return entries(m_model.task, m_services.store.state());
}

// There is no `default` on purpose worth keeping: a compiler that checks switches over enums can
// then point here when an action is added.
void SessionContextMenuActions::run(ContextMenuEntry::Action action)
{
    switch (action) {
    case ContextMenuEntry::Action::startSession:
        startSession();
        return;
    case ContextMenuEntry::Action::edit:
        editSession();
        return;
    case ContextMenuEntry::Action::delete_:
        deleteSession();
        return;
    case ContextMenuEntry::Action::addSessionFromCalendarData:
        return; // not a session's entry
    }
}

void SessionContextMenuActions::closeMenu()
{
    m_services.appState.setSessionContextModel(std::nullopt);
}

void SessionContextMenuActions::startSession()
{
    // A start the timer refuses is dropped without a word; only one that happened is counted, under the
    // place the menu was opened from.
    if (m_services.sessionTimerService.startSession(startSessionParams(m_model.task)))
        m_services.instr.track(UsageInstrumentation::EventName::StartSession,
                               {{QStringLiteral("source"), toString(m_model.source)}});
    closeMenu();
}

void SessionContextMenuActions::editSession()
{
    // `m_model` is this object's own, so the task stays whole when `closeMenu` clears the model
    // held by the app state.
    m_services.sessionTaskManager.editSession(m_model.task);
    closeMenu();
}

void SessionContextMenuActions::deleteSession()
{
    m_services.sessionTaskManager.deleteSession(m_model.task);
    closeMenu();
}

} // namespace kairu
