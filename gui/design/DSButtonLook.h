#pragma once

#include "gui/design/MainButtonStyle.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Appearance.h"

#include <optional>

namespace kairu {

enum class ButtonType { main, secondary };

// The flags of a design-system button that decide its colours.
struct DSButtonFlags
{
    ButtonType type = ButtonType::main;
    bool isWhite = false;
    bool isSecondaryWhite = false;
    bool renderShadow = false;
    bool isDisabled = false;
    std::optional<ui::NamedColor> customBackground{};
    std::optional<ui::NamedColor> textColor{};
};

// Everything a design-system button paints in colour, for one accent colour and appearance.
struct DSButtonLook
{
    ui::NamedColor background;
    ui::NamedColor caption;
    MainButtonStyle captionStyle;
    QColor glow; // transparent unless the button glows
    double opacity = 1;
};

inline constexpr double dsButtonGlowOpacity = 0.4;
inline constexpr qreal dsButtonGlowRadius = 20;
inline constexpr double dsButtonDisabledOpacity = 0.6;
// A secondary button is all but transparent, so its whole capsule still takes the pointer.
inline constexpr double dsButtonSecondaryBackgroundOpacity = 0.0001;

// Resolves the colours in this order: by type; white caption for `isSecondaryWhite`; for `isWhite` the
// caption takes the background so far and the background turns white; then the custom background and the
// custom caption colour replace what they name.
DSButtonLook dsButtonLook(const DSButtonFlags& flags, const ui::NamedColor& activeColor,
                          ui::Appearance appearance);
// Only a main button that renders its shadow glows, and only in the dark appearance.
bool dsButtonGlows(const DSButtonFlags& flags, ui::Appearance appearance);

} // namespace kairu
