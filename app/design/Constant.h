#pragma once

#include "app/engine/CountdownTimer.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <chrono>
#include <optional>

// Sizes in points (1 point = 1 logical pixel) and the few app-wide values beside them; fixed while the app
// runs.
namespace kairu::CONSTANT {

// Font sizes, largest first; fonts are built from these with an explicit weight.
namespace FONT_SIZE {
inline constexpr qreal XXXXXXL = 50; // the rest screen's large digits
inline constexpr qreal XXXXXL = 32;
inline constexpr qreal XXXXL = 26; // onboarding titles
inline constexpr qreal XXXL = 21;  // headings and form-sheet titles
inline constexpr qreal XXL = 19;
inline constexpr qreal XL = 16;
inline constexpr qreal LG = 14;
inline constexpr qreal BASE = 12; // explanatory text
inline constexpr qreal SM = 11;
inline constexpr qreal XS = 10;
inline constexpr qreal XXS = 9;
inline constexpr qreal XXXS = 8; // chart labels, menu captions
inline constexpr qreal XXXXS = 7;
} // namespace FONT_SIZE

namespace CORNER_RADIUS {
inline constexpr qreal CAL = 4; // calendar blocks
inline constexpr qreal SM = 3;  // small controls and rows: smaller than CAL
inline constexpr qreal MD = 6;  // cards, rows, menu entries
inline constexpr qreal LG = 24;
} // namespace CORNER_RADIUS

// The standard design-system button; its corners make it a capsule.
namespace BUTTON {
inline constexpr qreal HEIGHT = 36;
inline constexpr qreal CORNER_RADIUS = HEIGHT * 0.5;
inline constexpr qreal WIDTH = 180;
inline constexpr qreal WIDTH_EXTENDED = 240;
} // namespace BUTTON

namespace TAB_BAR_MENU {
inline constexpr qreal HEIGHT = 48;
inline constexpr qreal BOTTOM_PADDING = 8;
} // namespace TAB_BAR_MENU

namespace MINI_PLAYER {
inline constexpr qreal MIN_WIDTH = 348;
inline constexpr qreal HEIGHT = 80;
} // namespace MINI_PLAYER

namespace MENU_SELECTOR {
inline constexpr qreal BOTTOM_PADDING = 24;
} // namespace MENU_SELECTOR

namespace FLOATING_ADD_BUTTON {
inline constexpr qreal BOTTOM_PADDING = 24;
inline constexpr qreal LEADING_PADDING = 24;
} // namespace FLOATING_ADD_BUTTON

namespace MAIN_LAYOUT {
// Room left at the top for the sync indicator.
inline constexpr qreal PADDING_TOP_WITH_SYNC_INDICATOR = 40;
} // namespace MAIN_LAYOUT

// The countdown's tick: the engine's own constant, not a copy of it.
inline constexpr const std::chrono::milliseconds& TIMER_REFRESH_RATE = CountdownTimer::TIMER_REFRESH_RATE;

// Between the session names a cached day row keeps in one text; matched as a whole.
inline const QString arrSeparator = QStringLiteral("}|{");

// The community chat's invite link, from the build setting "TL_WEB_URL"; empty when the build names none
// (the default: no address is built into the product) or names something that is no http(s) link.
const QUrl& TL_WEB_URL();

} // namespace kairu::CONSTANT

namespace kairu {

// The support mail link, from the build setting "MAIL_TO_URL"; empty when the build names none or names
// something that is no mailto: link with an address.
const QUrl& mailToURL();

// The two links as read from a setting's text; what the constants above hold.
QUrl communityLinkFromSetting(const std::optional<QString>& text);
QUrl supportMailLinkFromSetting(const std::optional<QString>& text);
// Any other http(s) address a build setting names (`key` is named in the warning when it is none).
QUrl webLinkFromSetting(const std::optional<QString>& text, const char* key);

} // namespace kairu
