#pragma once

#include "app/input/TaskSuggestionInput.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/model/project/Project.h"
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

// What the mini player hands the category typeahead it builds: the same two-way flag and text, the look, and
// what to do with the chosen category.
struct MiniPlayerProjectTypeaheadArgs
{
    ui::Binding<bool> isActive{};
    ui::Binding<QString> text{};
    TypeaheadInputStyling styling{};
    std::function<void(const Project&)> onProjectClick{};
};

} // namespace kairu
