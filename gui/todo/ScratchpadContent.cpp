/*
 * Decides from two flags and the working pane's choice what the scratchpad pane holds. It is a
 * plain function of its arguments, with no state.
 */
#include "gui/todo/ScratchpadContent.h"

namespace kairu {

namespace {

// A selector that is neither the scratchpad nor the calendar leaves the pane empty.
ScratchpadContent::Pane chosenPane(const MainMenuSelector& doublePaneWorking)
{
    if (doublePaneWorking == MainMenuSelector::Scratchpad())
        return ScratchpadContent::Pane::panel;
    if (doublePaneWorking == MainMenuSelector::Calendar())
        return ScratchpadContent::Pane::calendar;
    return ScratchpadContent::Pane::none;
}

} // namespace

ScratchpadContent scratchpadContent(bool isTodoEnabled, bool isDoublePaneMode,
                                    const MainMenuSelector& doublePaneWorking)
{
    using Variant = iOSMenuSelectorModel::Variant;
    using Pane = ScratchpadContent::Pane;
    if (isTodoEnabled && isDoublePaneMode)
        return {Pane::panel, std::nullopt};
    if (isTodoEnabled)
        return {chosenPane(doublePaneWorking), ScratchpadContent::Selector{Variant::Working, false}};
    if (!isDoublePaneMode)
        return {Pane::panel, ScratchpadContent::Selector{Variant::Working, false}};
    return {chosenPane(doublePaneWorking), ScratchpadContent::Selector{Variant::DoublepaneScratchpad, true}};
}

} // namespace kairu
