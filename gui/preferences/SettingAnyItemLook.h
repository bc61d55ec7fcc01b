#pragma once

#include "platform/color/NamedColor.h"

#include <QString>
#include <optional>

namespace kairu {

// What a click on a settings row leads to: nothing of its own, a page, an outside link or a modal.
enum class SettingItemType { Base, Page, ExternalLink, Modal };
// A row at rest, or the highlighted row (the sidebar's current page).
enum class SettingItemVariant { Base, Selected };

// The colours of a settings row in one state. No background leaves the row clear.
struct SettingAnyItemLook
{
    std::optional<ui::NamedColor> background;
    ui::NamedColor title;
    ui::NamedColor description; // the subtitle and the trailing symbol

    friend bool operator==(const SettingAnyItemLook&, const SettingAnyItemLook&) = default;
};

// First match wins: selected takes the theme's colour, then the pointer's highlight, then the tint.
SettingAnyItemLook settingAnyItemLook(SettingItemVariant variant, bool hovered,
                                      const std::optional<ui::NamedColor>& backgroundTint,
                                      const ui::NamedColor& activeColor);
// Rows that lead somewhere always light up under the pointer; a plain row only when asked.
bool settingAnyItemTracksHover(SettingItemType itemType, bool withHover);
// The symbol at the trailing end that tells where a click leads; none for a plain row.
std::optional<QString> settingItemTypeSymbol(SettingItemType itemType);
// The blank block in front of an indented row: one step less than the level, since the row's spacing after
// it adds the last step. None at level 0 or below.
std::optional<int> settingIndentationBlock(int indentation);

} // namespace kairu
