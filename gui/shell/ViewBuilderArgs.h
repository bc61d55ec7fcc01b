#pragma once

#include "app/input/TaskSuggestionInput.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/model/project/Project.h"
#include "app/model/todo/TodoStruct.h"
#include "gui/design/BasePillText.h"
#include "gui/design/KSDisableVariant.h"
#include "gui/design/ProjectTagItemWithKeyboardShortcutArgs.h"
#include "platform/ui/Binding.h"

#include <QString>
#include <functional>
#include <optional>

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

// What the timer screens hand the row of the todo a session works on; the row is drawn plain (not selected,
// not edited).
struct TodoActiveSessionArgs
{
    TodoStruct todo{};
    std::function<void()> onCheckboxClick{};
    std::function<void()> onClick{};
};

// The pill that names a running session's times and opens their editor.
struct DeadlinePillArgs
{
    QString text{}; // a localisation key, or the times as they are
    BasePillTextVariant variant = BasePillTextVariant::Normal;
    std::function<void()> action{};
};

// One choice of a pop-up menu: the asset icon's name, the title, and the danger colours for what cannot be
// taken back.
struct PickerItemArgs
{
    enum class Variant { Default, Danger };
    Variant variant = Variant::Default;
    QString title{}; // a localisation key
    std::optional<QString> description{};
    QString systemImage{};
    std::function<void()> action{};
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
