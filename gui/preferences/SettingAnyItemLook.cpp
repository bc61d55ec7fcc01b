/*
 * Stateless functions that turn a settings row's variant, type, hover and indentation into
 * colours, a symbol and the width of a blank block. Each answer depends on the arguments alone, so
 * a row can ask again after a change.
 */
#include "gui/preferences/SettingAnyItemLook.h"

#include "app/design/Palette.h"

namespace kairu {

namespace {

constexpr int indentStep = 8;
constexpr double selectedDescriptionOpacity = 0.8;

} // namespace

SettingAnyItemLook settingAnyItemLook(SettingItemVariant variant, bool hovered,
                                      const std::optional<ui::NamedColor>& backgroundTint,
                                      const ui::NamedColor& activeColor)
{
    const bool selected = variant == SettingItemVariant::Selected;
    SettingAnyItemLook look{std::nullopt, selected ? ui::NamedColor::fixed(Qt::white) : DSForeground(),
                            selected
                                ? ui::NamedColor::fixed(Qt::white).withOpacity(selectedDescriptionOpacity)
                                : DSMutedForeground()};
    // Selection is tested before hover, so a selected row keeps `activeColor` under the pointer. A
    // resting row without a tint ends with no background.
    if (selected)
        look.background = activeColor;
    else if (hovered)
        look.background = DSAccent();
    else
        look.background = backgroundTint;
    return look;
}

bool settingAnyItemTracksHover(SettingItemType itemType, bool withHover)
{
    return withHover || itemType != SettingItemType::Base;
}

std::optional<QString> settingItemTypeSymbol(SettingItemType itemType)
{
    switch (itemType) {
    case SettingItemType::Base:
        return std::nullopt;
    case SettingItemType::Page:
        return QStringLiteral("chevron.right");
    case SettingItemType::ExternalLink:
        return QStringLiteral("arrow.up.right");
    case SettingItemType::Modal:
        return QStringLiteral("chevron.right.2");
    }
    return std::nullopt;
}

std::optional<int> settingIndentationBlock(int indentation)
{
    if (indentation <= 0)
        return std::nullopt;
    // Level 1 gives a block of width 0, not none, so the row's spacing still follows it. Level 3
    // gives 16, and the spacing of 8 makes 24.
    return (indentation - 1) * indentStep;
}

} // namespace kairu
