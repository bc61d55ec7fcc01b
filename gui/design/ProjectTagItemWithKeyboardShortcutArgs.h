#pragma once

#include "app/model/project/Project.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Binding.h"

#include <functional>

namespace kairu {

// What a screen hands the category tag with its Ctrl+Shift+C shortcut, which the category subsystem builds.
// `project` is read again at each `ui::scheduleSync` of the built view.
struct ProjectTagItemWithKeyboardShortcutArgs
{
    ui::NamedColor color{};
    bool hovered = false;
    ui::Binding<Project> project{};
    std::function<void()> action{};
};

} // namespace kairu
