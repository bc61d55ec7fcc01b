#pragma once

#include "app/analytics/types/RatioDirection.h"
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
#include <type_traits>
#include <utility>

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

// What a tap runs where a view cannot be made without one: there is no action from nothing, and one made of
// an empty function does nothing when run instead of failing.
class RequiredAction
{
public:
    template <typename F,
              typename = std::enable_if_t<std::is_invocable_v<F&> &&
                                          !std::is_same_v<std::remove_cvref_t<F>, RequiredAction>>>
    RequiredAction(F&& action) : m_action(std::forward<F>(action))
    {
        if (!m_action)
            m_action = [] {};
    }

    void operator()() const { m_action(); }
    const std::function<void()>& function() const { return m_action; }

private:
    std::function<void()> m_action;
};

// The pill that names a running session's times and opens their editor; it has no form without its action.
struct DeadlinePillArgs
{
    QString text{}; // a localisation key, or the times as they are
    BasePillTextVariant variant = BasePillTextVariant::Normal;
    RequiredAction action;
};

// What the mini player hands its notes button: whether the popover is open (the caller's; it tells the
// button of its own changes with `ui::scheduleSync`) and what a click on the button does.
struct ScratchpadMiniArgs
{
    ui::Binding<bool> isActive{};
    std::function<void()> onNoteButtonClick{};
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
    // Whether the row starts lit, as when it is made under the pointer.
    bool hovered = false;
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

// What a period's summary hands the total-focus pill: the texts, which way the figure moved, and the counts
// of sessions that ended focused, neutral and distracted.
struct TotalFocusPillArgs
{
    QString totalFocusString{};
    QString prevFocusString{};
    QString metaString{};
    RatioDirection metaType = RatioDirection::level;
    int totalFocus = 0;
    int totalNeutral = 0;
    int totalDistracted = 0;
};

} // namespace kairu
