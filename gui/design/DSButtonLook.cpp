/*
 * Turns a button's flags, accent colour and appearance into the full set of colours it paints
 * with. Later steps overwrite earlier ones, so their order decides which flag wins. The function
 * keeps no state between calls, and the glow is derived last from the finished background.
 */
#include "gui/design/DSButtonLook.h"

#include "app/design/Palette.h"

namespace kairu {

namespace {
const ui::NamedColor& whiteCaption()
{
    static const ui::NamedColor white = ui::NamedColor::fixed(Qt::white).withOpacity(0.9);
    return white;
}
} // namespace

bool dsButtonGlows(const DSButtonFlags& flags, ui::Appearance appearance)
{
    return flags.renderShadow && appearance == ui::Appearance::dark && flags.type == ButtonType::main;
}

DSButtonLook dsButtonLook(const DSButtonFlags& flags, const ui::NamedColor& activeColor,
                          ui::Appearance appearance)
{
    const bool isDark = appearance == ui::Appearance::dark;
    DSButtonLook look;
    if (flags.type == ButtonType::main) {
        look.background = activeColor;
        look.caption = whiteCaption();
    } else {
        look.background = ui::NamedColor::fixed(Qt::white).withOpacity(dsButtonSecondaryBackgroundOpacity);
        look.caption = DSDuplicateLightGray();
    }
    if (flags.isSecondaryWhite)
        look.caption = whiteCaption();
    // The caption must take the background before that turns white. A main button thus gets accent
    // text on white, and the white caption from isSecondaryWhite is lost.
    if (flags.isWhite) {
        look.caption = look.background;
        look.background = ui::NamedColor::fixed(Qt::white);
    }
    if (flags.customBackground)
        look.background = *flags.customBackground;
    if (flags.textColor)
        look.caption = *flags.textColor;
    // Depends on type and appearance only; the colour flags do not change it.
    look.captionStyle = mainButtonStyle(flags.type == ButtonType::main, isDark);
    if (dsButtonGlows(flags, appearance)) {
        // Read after the overrides, so a custom background also colours the glow. An opaque
        // background gives a glow alpha of 0.4.
        look.glow = look.background.resolved(isDark);
        look.glow.setAlphaF(float(look.glow.alphaF() * dsButtonGlowOpacity));
    } else {
        look.glow = Qt::transparent;
    }
    look.opacity = flags.isDisabled ? dsButtonDisabledOpacity : 1;
    return look;
}

} // namespace kairu
