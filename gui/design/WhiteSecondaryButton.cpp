/*
 * Passes its arguments on to the secondary button and supplies white at 0.9 opacity; it adds no
 * behaviour.
 */
#include "gui/design/WhiteSecondaryButton.h"

namespace kairu {

WhiteSecondaryButton::WhiteSecondaryButton(ui::Animator& animator, const AppTheme& theme, Props props,
                                           QWidget* parent)
    : SecondaryButton(animator, theme, std::move(props), true,
                      ui::NamedColor::fixed(Qt::white).withOpacity(0.9), parent)
{
}

} // namespace kairu
