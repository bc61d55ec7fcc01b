#pragma once

#include "gui/design/DSButton.h"

namespace kairu {

// The alternative action: a practically transparent capsule with a grey caption and a 2-point outline
// centred on its edge.
class SecondaryButton : public DSButton
{
    Q_OBJECT

public:
    struct Props
    {
        QString text{}; // a localisation key
        std::function<void()> action{};
        bool extended = true;
    };

    SecondaryButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent = nullptr);

    // The secondary button both outlined presets draw; `isSecondaryWhite` makes the caption white.
    static DSButton::Props buttonProps(Props props, bool isSecondaryWhite);

protected:
    SecondaryButton(ui::Animator& animator, const AppTheme& theme, Props props, bool isSecondaryWhite,
                    const ui::NamedColor& outline, QWidget* parent);
};

} // namespace kairu
