#pragma once

#include <QString>
#include <variant>

namespace kairu {

// A todo the repository does not hold. It has no text of its own: the todo list does not show it.
struct TodoError
{
    enum class Case { todoNotFound };

    Case kind = Case::todoNotFound;
    QString id;

    static TodoError todoNotFound(const QString& id) { return TodoError{Case::todoNotFound, id}; }

    friend bool operator==(const TodoError&, const TodoError&) = default;
};

// What a repository call fails with: an unknown todo, or an update refused by the todo it was applied to
// (with the refusal's text).
using TodoRepositoryError = std::variant<TodoError, QString>;

// For logs only.
QString describe(const TodoRepositoryError& error);

} // namespace kairu
