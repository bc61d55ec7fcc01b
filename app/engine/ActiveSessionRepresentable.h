#pragma once

#include "app/model/project/NamedColors.h"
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
    // Breaks and sessions without a category are grey; otherwise the category's colour.
    virtual ui::NamedColor color() const = 0;

protected:
    static ui::NamedColor colorOf(const Project* project)
    {
        return project ? project->color() : DSGray();
    }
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
    ui::NamedColor color() const override { return colorOf(project ? &*project : nullptr); }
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
    ui::NamedColor color() const override { return colorOf(&todo.project); }

    TodoStruct todo;
};

} // namespace kairu
