#pragma once

#include "app/model/project/NamedColors.h" // DSGray, the model's own, is part of the palette
#include "platform/color/NamedColor.h"

// The named colours of the design system, each a light and a dark value; the view kit picks one when it
// paints. Every member is made once, on first use, and shared for the life of the process (safe from any
// thread); an alias returns the very constant it names.
namespace kairu {

const ui::NamedColor& DSBlack();
const ui::NamedColor& DSBrightRed(); // the same red in both appearances
const ui::NamedColor& DSDarkGray();
// Not the same colour as DSLightGray.
const ui::NamedColor& DSDuplicateLightGray();
const ui::NamedColor& DSGreen();
// Grey by brightness (0.85 light, 0.35 dark), not from hex text.
const ui::NamedColor& DSLightGray();
const ui::NamedColor& DSLineSeparator();
const ui::NamedColor& DSMinuteMark();
const ui::NamedColor& DSMoreWhite();
const ui::NamedColor& DSPureBlack();
const ui::NamedColor& DSPureWhite();
const ui::NamedColor& DSRed();
const ui::NamedColor& DSWhite();

const ui::NamedColor& DSExtraLightGray();
const ui::NamedColor& DSTertiaryButton();
const ui::NamedColor& DSQuarternaryButton();
const ui::NamedColor& DSGradCalStart();
const ui::NamedColor& DSGradCalEnd();
const ui::NamedColor& DSHighlight();
const ui::NamedColor& DSPillGray();
// Cards and popovers are #292929 in dark, a shade lighter than DSPureWhite's #222222.
const ui::NamedColor& DSCard();
const ui::NamedColor& DSPopover();
// Grey by brightness (0.92 light, 0.20 dark), not from hex text.
const ui::NamedColor& DSMuted();
const ui::NamedColor& DSInput();
const ui::NamedColor& DSWhiteOffRed(); // the same in both appearances

inline const ui::NamedColor& DSBackground()
{
    return DSWhite();
}
inline const ui::NamedColor& DSForeground()
{
    return DSBlack();
}
inline const ui::NamedColor& DSCardForeground()
{
    return DSBlack();
}
inline const ui::NamedColor& DSPopoverForeground()
{
    return DSBlack();
}
inline const ui::NamedColor& DSMutedForeground()
{
    return DSGray();
}
inline const ui::NamedColor& DSAccent()
{
    return DSExtraLightGray();
}
inline const ui::NamedColor& DSAccentForeground()
{
    return DSGray();
}
inline const ui::NamedColor& DSBorder()
{
    return DSExtraLightGray();
}

// The hour ticks of the timer dial when its background is not red, a step stronger than the minute ticks in
// either appearance; the asset catalogue's colour "HourMark".
const ui::NamedColor& HourMark();

// The standard blue of the designs, which the Linux desktops do not name; a little lighter in the dark.
const ui::NamedColor& SystemBlue();

} // namespace kairu
