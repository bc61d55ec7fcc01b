#pragma once

#include "app/main/types/AddSessionFormSource.h"
#include "app/model/session/SessionTaskStruct.h"

#include <optional>

namespace kairu {

class AlertSummonable;
class EventDispatchable;
class Instrumentable;
class ProjectServicable;
class SheetNavigatable;

// What the session context menus and the floating add button call: it opens the add and edit sheets, and
// asks before a delete, which it then raises itself. GUI thread.
class SessionTaskManager
{
public:
    // `eventControllerRepository` is the event log's entry that records and applies an event.
    SessionTaskManager(EventDispatchable& eventControllerRepository, SheetNavigatable& sheetNavigatable,
                       Instrumentable& instr, const ProjectServicable& projectService,
                       AlertSummonable& alertSummonable);

    void addSessionManually(const std::optional<SessionTaskStruct>& initialData,
                            AddSessionFormSource formSource);
    // The context menus hand over the session of their menu model.
    void editSession(const SessionTaskStruct& task);
    // Shows "are you sure" with the session's title; only confirming records the delete.
    void deleteSession(const SessionTaskStruct& task);

private:
    EventDispatchable& m_eventControllerRepository;
    SheetNavigatable& m_sheetNavigatable;
    Instrumentable& m_instr;
    const ProjectServicable& m_projectService;
    AlertSummonable& m_alertSummonable;
};

} // namespace kairu
