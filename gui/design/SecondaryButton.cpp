/*
 * Configures a DSButton as an outlined secondary button. The public constructor delegates to the
 * protected one with the white caption off and DSInput as the outline colour; a subclass can pick
 * both itself.
 */
#include "gui/design/SecondaryButton.h"

#include "app/design/Palette.h"

namespace kairu {

// Static, as it runs before the base class is constructed.
DSButton::Props SecondaryButton::buttonProps(Props props, bool isSecondaryWhite)
{
    DSButton::Props button;
    button.text = std::move(props.text);
    button.type = ButtonType::secondary;
    button.action = std::move(props.action);
    button.extended = props.extended;
    button.isSecondaryWhite = isSecondaryWhite;
    return button;
}

SecondaryButton::SecondaryButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent)
    : SecondaryButton(animator, theme, std::move(props), false, DSInput(), parent)
{
}

SecondaryButton::SecondaryButton(ui::Animator& animator, const AppTheme& theme, Props props,
                                 bool isSecondaryWhite, const ui::NamedColor& outline, QWidget* parent)
    : DSButton(animator, theme, buttonProps(std::move(props), isSecondaryWhite), parent)
{
    setOutline(BorderStroke{outline, buttonBorderSize});
}

} // namespace kairu
