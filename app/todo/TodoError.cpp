/*
 * Turns a repository error into log text: a prefixed id, or the refusal unchanged.
 */
#include "app/todo/TodoError.h"

namespace kairu {

QString describe(const TodoRepositoryError& error)
{
    if (const auto* notFound = std::get_if<TodoError>(&error))
        return QStringLiteral("todo not found: ") + notFound->id;
    return std::get<QString>(error);
}

} // namespace kairu
