#pragma once

#include "app/model/project/Project.h"
#include "app/model/todo/TodoStruct.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

namespace kairu {

// How a focus session starts.
struct InitFocusParams
{
    // A session typed freely.
    struct Free
    {
        std::optional<QString> title;
        std::optional<QString> projectId;
        std::optional<QString> projectName;
        friend bool operator==(const Free&, const Free&) = default;
    };
    // What the session works on: free text or a todo.
    using Variant = std::variant<Free, TodoStruct>;

    Variant variant = Free{};
    // Planned length; when absent the machine chooses it.
    std::optional<qint64> totalSecond;
    std::optional<QString> notes;
    bool skipBreathe = false;

    friend bool operator==(const InitFocusParams&, const InitFocusParams&) = default;
};

struct TakeRestParams
{
    std::optional<QString> title;
    // Planned length; when absent the machine chooses it.
    std::optional<qint64> totalSecond;
    bool skipReflection = false;
    friend bool operator==(const TakeRestParams&, const TakeRestParams&) = default;
};

struct StopWorkingParams
{
    bool skipReflection = false;
    friend bool operator==(const StopWorkingParams&, const StopWorkingParams&) = default;
};

struct UpdateActiveSessionParams
{
    std::optional<QString> taskName;
    std::optional<Project> project;
    std::optional<QString> notes;
    friend bool operator==(const UpdateActiveSessionParams&, const UpdateActiveSessionParams&) = default;
};

// The command-level start record, which the command layer turns into `InitFocusParams`.
struct StartSessionParams
{
    enum class Variant { free, todo };

    Variant variant = Variant::free;
    std::optional<QString> title;
    std::optional<QString> projectId;
    std::optional<QString> projectName;
    std::optional<qint64> durationSecond;
    std::optional<QString> notes;
    bool skipBreathe = false;
    friend bool operator==(const StartSessionParams&, const StartSessionParams&) = default;
};

} // namespace kairu
