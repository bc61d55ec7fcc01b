#pragma once

#include "app/sync/types/EventCommitError.h"
#include "app/sync/types/EventObject.h"

#include <QList>
#include <tl/expected.hpp>

namespace kairu {

// Records a change as a new event of this device: stored, applied to the local data and saved, on the GUI
// thread. Failures are handled inside the event log.
class EventDispatchable
{
public:
    using CommitResult = tl::expected<void, EventCommitError>;

    virtual ~EventDispatchable() = default;
    virtual void dispatch(const EventObject& eventObject) = 0;
    // dispatch(), telling whether the change was recorded, for callers that must not treat a refused change
    // as done. Dispatchers that cannot fail report success.
    virtual CommitResult dispatchWithResult(const EventObject& eventObject)
    {
        dispatch(eventObject);
        return {};
    }
};

// Drops every event; for previews and for tests that do not look at events.
class NullEventDispatcher final : public EventDispatchable
{
public:
    void dispatch(const EventObject&) override {}
};

// Keeps every event in order, for tests.
class RecordingEventDispatcher final : public EventDispatchable
{
public:
    void dispatch(const EventObject& eventObject) override { events.append(eventObject); }
    QList<EventObject> events;
};

} // namespace kairu
