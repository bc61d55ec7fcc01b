#pragma once

#include "app/main/iOSMenuSelectorModel.h"
#include "app/main/types/MainMenuSelector.h"

#include <optional>

namespace kairu {

// What the scratchpad pane holds, top to bottom: the notes panel or the day calendar (or neither), then
// possibly the compact menu with its variant and double-pane flag. With the todo feature on, a two-pane
// window shows the panel alone; otherwise the working pane's choice (`AppState.doublePaneWorking`) picks the
// panel or the calendar where the pane is switchable.
struct ScratchpadContent
{
    enum class Pane { none, panel, calendar };
    struct Selector
    {
        iOSMenuSelectorModel::Variant variant = iOSMenuSelectorModel::Variant::Working;
        bool isDoublePaneMode = false;
        friend bool operator==(const Selector&, const Selector&) = default;
    };

    Pane pane = Pane::none;
    std::optional<Selector> selector;

    friend bool operator==(const ScratchpadContent&, const ScratchpadContent&) = default;
};

ScratchpadContent scratchpadContent(bool isTodoEnabled, bool isDoublePaneMode,
                                    const MainMenuSelector& doublePaneWorking);

} // namespace kairu
