#pragma once

#include "app/model/project/Project.h"
#include "app/model/todo/TodoStruct.h"

#include <QString>
#include <optional>

namespace kairu {

// What the running session works on.
class ActiveSessionRepresentable
{
public:
    virtual ~ActiveSessionRepresentable() = default;
    virtual QString mainTask() const = 0;
};

// A session typed freely, with or without a category.
class FreeActiveSession final : public ActiveSessionRepresentable
{
public:
    FreeActiveSession(QString mainTask, std::optional<Project> project)
        : project(std::move(project)), m_mainTask(std::move(mainTask))
    {
    }
    QString mainTask() const override { return m_mainTask; }
    void setMainTask(QString mainTask) { m_mainTask = std::move(mainTask); }

    std::optional<Project> project;

private:
    QString m_mainTask;
};

// A session bound to a todo; the todo is replaced as a whole.
class TodoActiveSession final : public ActiveSessionRepresentable
{
public:
    explicit TodoActiveSession(TodoStruct todo) : todo(std::move(todo)) {}
    QString mainTask() const override { return todo.title; }

    TodoStruct todo;
};

} // namespace kairu
