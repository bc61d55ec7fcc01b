#pragma once

#include <QtGlobal>

// Layout constants of the settings pages, in points (one point is one logical pixel).
namespace kairu::SettingConfig {

inline constexpr qreal SCREEN_PADDING_HORIZONTAL = 8;
inline constexpr qreal SCREEN_PADDING_VERTICAL = 20;
inline constexpr qreal ITEM_PADDING = 8;
inline constexpr qreal ITEM_HEIGHT = 40;
inline constexpr qreal ICON_RADIUS = 24; // side of the square symbol badge in front of a settings row

} // namespace kairu::SettingConfig
