#pragma once

#include "app/todo/TodoError.h"

#include <optional>

namespace kairu {

// Where the todo list's last repository call stands: running, done, or failed with its error until the next
// call succeeds.
class LoadingState
{
public:
    enum class Kind { idle, loading, error };

    static LoadingState idle() { return LoadingState(Kind::idle, std::nullopt); }
    static LoadingState loading() { return LoadingState(Kind::loading, std::nullopt); }
    static LoadingState error(TodoRepositoryError error)
    {
        return LoadingState(Kind::error, std::move(error));
    }

    Kind kind() const { return m_kind; }
    // Set only for `error`.
    const std::optional<TodoRepositoryError>& failure() const { return m_failure; }

    friend bool operator==(const LoadingState&, const LoadingState&) = default;

private:
    LoadingState(Kind kind, std::optional<TodoRepositoryError> failure)
        : m_kind(kind), m_failure(std::move(failure))
    {
    }

    Kind m_kind;
    std::optional<TodoRepositoryError> m_failure;
};

} // namespace kairu
