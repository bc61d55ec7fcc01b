/*
 * Defines the palette's constants, one function for each name, through a macro that wraps a
 * function-local static. Values come from a light and dark pair of hex texts, from one hex colour
 * fixed for both appearances, or from two brightness levels. Callers get a reference to the static
 * itself, so it stays valid after the call and no copy is made.
 */
#include "app/design/Palette.h"

#include "platform/color/HexColor.h"

namespace kairu {

namespace {

// The order matters: the light value comes first, and swapping the two would invert the colour
// between appearances.
ui::NamedColor hexPair(QStringView light, QStringView dark)
{
    return {ui::colorFromHex(light), ui::colorFromHex(dark)};
}

// A neutral grey given by its brightness (hue 1, saturation 0, opaque).
QColor greyOfBrightness(double brightness)
{
    // With saturation 0 the hue has no effect and red, green and blue all equal the brightness:
    // 0.85 gives about 217 of 255. The conversion to RGB matters because QColor's comparison also
    // looks at the colour model, so an HSV grey would differ from the same grey held as RGB.
    return QColor::fromHsvF(1.0f, 0.0f, float(brightness), 1.0f).toRgb();
}

} // namespace

// Each member is one constant made on first use.
#define KAIRU_PALETTE_MEMBER(name, value)                                                                    \
    const ui::NamedColor& name()                                                                             \
    {                                                                                                        \
        static const ui::NamedColor color = value;                                                           \
        return color;                                                                                        \
    }

// Names describe the light appearance: DSPureBlack is #222222 there but #FFFFFF in dark, and
// DSPureWhite is its exact mirror. A value written with braces needs parentheses around it, as in
// DSLightGray, because the preprocessor would take the comma between the braces as the start of
// another macro argument; the commas in hexPair are already inside parentheses.
KAIRU_PALETTE_MEMBER(DSBlack, hexPair(u"#434343", u"#D1D1D1"))
KAIRU_PALETTE_MEMBER(DSBrightRed, ui::NamedColor::fixed(ui::colorFromHex(u"#EC3131")))
KAIRU_PALETTE_MEMBER(DSDarkGray, hexPair(u"#636363", u"#CACACA"))
KAIRU_PALETTE_MEMBER(DSDuplicateLightGray, hexPair(u"#9A9A9A", u"#A4A4A4"))
KAIRU_PALETTE_MEMBER(DSGreen, hexPair(u"#469318", u"#86EB63"))
KAIRU_PALETTE_MEMBER(DSLightGray, (ui::NamedColor{greyOfBrightness(0.85), greyOfBrightness(0.35)}))
KAIRU_PALETTE_MEMBER(DSLineSeparator, hexPair(u"#C2C2C2", u"#5E5E5E"))
KAIRU_PALETTE_MEMBER(DSMinuteMark, hexPair(u"#D9D9D9", u"#999999"))
KAIRU_PALETTE_MEMBER(DSMoreWhite, hexPair(u"#ECECEC", u"#282828"))
KAIRU_PALETTE_MEMBER(DSPureBlack, hexPair(u"#222222", u"#FFFFFF"))
KAIRU_PALETTE_MEMBER(DSPureWhite, hexPair(u"#FFFFFF", u"#222222"))
KAIRU_PALETTE_MEMBER(DSRed, hexPair(u"#CC4154", u"#C82D42"))
KAIRU_PALETTE_MEMBER(DSWhite, hexPair(u"#F7F7F7", u"#2E2E2E"))

KAIRU_PALETTE_MEMBER(DSExtraLightGray, hexPair(u"#ECECEC", u"#363636"))
KAIRU_PALETTE_MEMBER(DSTertiaryButton, hexPair(u"#A73646", u"#A03B3B"))
KAIRU_PALETTE_MEMBER(DSQuarternaryButton, hexPair(u"#8F2B2E", u"#942020"))
KAIRU_PALETTE_MEMBER(DSGradCalStart, hexPair(u"#F7F7F7", u"#323232"))
KAIRU_PALETTE_MEMBER(DSGradCalEnd, hexPair(u"#EDEDED", u"#2D2D2D"))
KAIRU_PALETTE_MEMBER(DSHighlight, hexPair(u"#E7E7E7", u"#3D3D3D"))
KAIRU_PALETTE_MEMBER(DSPillGray, hexPair(u"#D0D0D0", u"#5A5A5A"))
KAIRU_PALETTE_MEMBER(DSCard, hexPair(u"#FFFFFF", u"#292929"))
KAIRU_PALETTE_MEMBER(DSPopover, hexPair(u"#FFFFFF", u"#292929"))
KAIRU_PALETTE_MEMBER(DSMuted, (ui::NamedColor{greyOfBrightness(0.92), greyOfBrightness(0.20)}))
KAIRU_PALETTE_MEMBER(DSInput, hexPair(u"#DDDDDD", u"#3B3B3B"))
KAIRU_PALETTE_MEMBER(DSWhiteOffRed, ui::NamedColor::fixed(ui::colorFromHex(u"#FFF6F6")))

KAIRU_PALETTE_MEMBER(HourMark, hexPair(u"#ABABAB", u"#BDBDBD"))
KAIRU_PALETTE_MEMBER(SystemBlue, hexPair(u"#007AFF", u"#0A84FF"))

#undef KAIRU_PALETTE_MEMBER

} // namespace kairu
