#pragma once

#include "gui/design/SecondaryButton.h"

namespace kairu {

// The secondary button for coloured screens: white caption and white outline, both at 90 %.
class WhiteSecondaryButton : public SecondaryButton
{
    Q_OBJECT

public:
    WhiteSecondaryButton(ui::Animator& animator, const AppTheme& theme, Props props,
                         QWidget* parent = nullptr);
};

} // namespace kairu
