#pragma once

namespace kairu::ui {

// The two looks every named colour has.
enum class Appearance { light, dark };

// Which appearance the user wants: one of the two, or whatever the desktop shows.
enum class AppearancePreference { system, light, dark };

} // namespace kairu::ui
