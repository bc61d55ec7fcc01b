#pragma once

#include "app/input/TaskSuggestionInput.h"
#include "gui/design/KSDisableVariant.h"
#include "gui/design/ProjectTagItemWithKeyboardShortcutArgs.h"
#include "platform/ui/Binding.h"

#include <QString>
#include <functional>

namespace kairu {

// What a screen hands the intention input it builds through the builder table. The owner tells the built view
// of its own changes to `isActive` and `text` with `ui::scheduleSync`.
struct TaskSuggestionInputArgs
{
    ui::Binding<bool> isActive{};
    ui::Binding<QString> text{};
    TaskSuggestionInput::Options options{};
    // Escape does nothing while one of these holds.
    KSDisableList disableKSEscapeWhen{};
};

} // namespace kairu
