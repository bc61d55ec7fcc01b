#pragma once

#include "app/model/record/RecordFields.h"
#include "platform/codable/EnumText.h"

#include <QString>
#include <optional>

namespace kairu {

enum class TodoStatus { active, archived };

KAIRU_ENUM_TEXT(TodoStatus, {TodoStatus::active, "active"}, {TodoStatus::archived, "archived"})

struct TodoStruct;
class ProjectServicable;

// A planned piece of work, referring to its category by id. Kept in memory only; it has no text form.
struct Todo
{
    using Status = TodoStatus;

    QString id;
    QString title;
    QString projectId;
    bool isCompleted = false;
    Status status = Status::active;
    int goalDuration = 0;
    int durationSpent = 0;
    std::optional<double> order;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &Todo::id),
                          field("title", &Todo::title),
                          field("projectId", &Todo::projectId),
                          field("isCompleted", &Todo::isCompleted),
                          field("status", &Todo::status),
                          field("goalDuration", &Todo::goalDuration),
                          field("durationSpent", &Todo::durationSpent),
                          field("order", &Todo::order)};
    }
    KAIRU_RECORD_EQUALITY(Todo)

    TodoStruct toTodoStruct(const ProjectServicable& projectService) const;
};

} // namespace kairu
