#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kairu {

// One toast: an optional title, a message (localisation keys) and an optional action the user can pick.
struct ToastMessage
{
    std::optional<QString> title;
    QString message;
    std::function<void()> action;
};

} // namespace kairu
