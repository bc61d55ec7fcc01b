#pragma once

#include "app/calendar/ContextMenuEntry.h"
#include "app/calendar/ContextMenuServices.h"
#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionState.h"

#include <QList>

namespace kairu {

// What the menu of one stored focus session or break lists and does: start again with the same intention
// and category, edit it, delete it. Every action closes the menu by clearing the app state's model. GUI
// thread.
class SessionContextMenuActions
{
public:
    SessionContextMenuActions(ContextMenuServices services, SessionContextMenuModel model);

    // A break reads as one everywhere in the menu; partial, ended-early and pause records read as sessions.
    static bool isBreak(const SessionTaskStruct& task);
    // Start again is listed for a focus record while no focus is under way; its title is the looked-up
    // "$start_session", ": " and the name as it stands.
    static QList<ContextMenuEntry> entries(const SessionTaskStruct& task, SessionState state);
    static QString editTitle(const SessionTaskStruct& task);
    static QString deleteTitle(const SessionTaskStruct& task);
    // The record's name and category; the engine chooses the length.
    static StartSessionParams startSessionParams(const SessionTaskStruct& task);
    // Whether the header's notes are long enough, or broken into lines, to scroll.
    static bool headerScrolls(const SessionTaskStruct& task);

    const SessionContextMenuModel& model() const { return m_model; }
    QList<ContextMenuEntry> entries() const;

    void run(ContextMenuEntry::Action action);
    void closeMenu();
    void startSession();
    void editSession();
    void deleteSession();

private:
    ContextMenuServices m_services;
    SessionContextMenuModel m_model;
};

} // namespace kairu
