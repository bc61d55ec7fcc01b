#pragma once

#include "app/model/project/Project.h"

namespace kairu {

class EventDispatchable;

// Adds a category.
class ProjectCommandServiceable
{
public:
    virtual ~ProjectCommandServiceable() = default;
    virtual void add(const Project& project) = 0;
};

// Sends each new category to the event log as an add-category event; the log's commit puts it into
// `ProjectService.projects`. Nothing is checked here.
class ProjectCommandService final : public ProjectCommandServiceable
{
public:
    explicit ProjectCommandService(EventDispatchable& dispatcher) : m_dispatcher(dispatcher) {}
    void add(const Project& project) override;

private:
    EventDispatchable& m_dispatcher;
};

} // namespace kairu
