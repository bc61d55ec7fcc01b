#pragma once

#include "gui/design/DSButton.h"

namespace kairu {

// The primary filled button: a main design-system button that glows in the dark appearance unless told not
// to.
class MainButton : public DSButton
{
    Q_OBJECT

public:
    struct Props
    {
        QString text{}; // a localisation key
        bool isLoading = false;
        std::function<void()> action{};
        bool extended = true;
        bool renderShadow = true;
    };

    MainButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent = nullptr);

    static DSButton::Props buttonProps(Props props);
};

} // namespace kairu
