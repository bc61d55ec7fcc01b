/*
 * Builds the primary button by translating its properties into those of the base button with the
 * type fixed to main; it adds no behaviour of its own.
 */
#include "gui/design/MainButton.h"

namespace kairu {

DSButton::Props MainButton::buttonProps(Props props)
{
    DSButton::Props button;
    button.text = std::move(props.text);
    button.type = ButtonType::main;
    button.isLoading = props.isLoading;
    button.action = std::move(props.action);
    button.extended = props.extended;
    button.renderShadow = props.renderShadow;
    return button;
}

MainButton::MainButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent)
    : DSButton(animator, theme, buttonProps(std::move(props)), parent)
{
}

} // namespace kairu
