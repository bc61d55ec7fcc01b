#pragma once

#include "gui/design/Actionable.h"

#include <functional>

namespace kairu {

class AppTheme;

// The round plus button floating over the day calendar: a white plus on the theme's active colour.
class FloatingAddButton : public Actionable
{
    Q_OBJECT

public:
    // The button's diameter.
    static constexpr qreal radius = 48;
    static constexpr qreal iconSize = 32;
    static constexpr qreal iconOpacity = 0.95;

    // The theme outlives the button.
    FloatingAddButton(ui::Animator& animator, AppTheme& appTheme, std::function<void()> action,
                      QWidget* parent = nullptr);
};

} // namespace kairu
