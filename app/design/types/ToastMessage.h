#pragma once

#include "app/design/types/DisplayText.h"

#include <functional>
#include <optional>

namespace kairu {

// One toast: an optional title, a message and an optional action; with an action the whole card is its
// button. A toast with a title stays longer.
struct ToastMessage
{
    std::optional<DisplayText> title;
    DisplayText message;
    std::function<void()> action;

    // Two toasts are the same when their messages are; the title and the action play no part.
    bool isSameMessage(const ToastMessage& other) const { return message == other.message; }
};

} // namespace kairu
