#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskStructOptional.h"
#include "app/store/SessionTaskError.h"
#include "app/sync/types/EventSource.h"

#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Context;
class MainActorSessionTaskRepositable;
class SessionTaskRepositable;

// What applying one event did to the stored sessions, for the calendar to mirror.
struct SessionEventEffect
{
    enum class Kind { none, added, updated, deleted };
    Kind kind = Kind::none;
    // Updated: the record as it was, when it was read beforehand; deleted: the removed record.
    std::optional<SessionTaskStruct> before;
    // Added and updated: the record as stored now.
    std::optional<SessionTaskStruct> after;
};

using SessionEventResult = tl::expected<SessionEventEffect, SessionTaskError>;

// The work of one event on the stored sessions: a session added (under the event's origin id, normalised;
// when one is stored under that id already, the add is an edit of it with its own id; edits of it that came
// before it are applied to it then), edited field by field (a field changes only when no later edit of it was
// applied, see FieldVersions; an edit that changes no field is refused as stale; an edit of a session not
// there yet keeps the fields it won for its add; the pause list is one field, replaced whole), deleted, or
// the sessions of a deleted category removed (those filed there before the deletion; while it stays deleted,
// those filed there later are moved to the default category, and so is a session an add or edit files there
// after the deletion). Other events do nothing. `before` is the edited session as
// read beforehand, only handed on for the calendar. Writes go to `context`, the repository's own, and are not
// saved.
SessionEventResult applySessionEvent(MainActorSessionTaskRepositable& repository, Context& context,
                                     const EventSource& event,
                                     const std::optional<SessionTaskStruct>& before = std::nullopt);
// The same through the background repository; call it on the thread of that repository's context, where its
// calls run at once.
SessionEventResult applySessionEvent(SessionTaskRepositable& repository, Context& context,
                                     const EventSource& event,
                                     const std::optional<SessionTaskStruct>& before = std::nullopt);

// One session edit, as `applySessionEvent` makes it.
SessionEventResult applySessionEdit(MainActorSessionTaskRepositable& repository, Context& context,
                                    const SessionTaskStructOptional& edit, const QString& originEventId,
                                    const std::optional<SessionTaskStruct>& before = std::nullopt);
SessionEventResult applySessionEdit(SessionTaskRepositable& repository, Context& context,
                                    const SessionTaskStructOptional& edit, const QString& originEventId,
                                    const std::optional<SessionTaskStruct>& before = std::nullopt);

// The id of the session an event edits; none for every other event.
std::optional<QString> editedSessionId(const EventSource& event);

} // namespace kairu
