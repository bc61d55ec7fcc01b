/*
 * Translates its props into the round base button's payload, with a cross as the image; the action
 * is moved along.
 */
#include "gui/design/XButton.h"

namespace kairu {

CircularButton::Payload XButton::circularPayload(Props props)
{
    return {SystemImage{QStringLiteral("xmark"), props.foregroundColor, crossFraction}, props.backgroundColor,
            props.radius, std::move(props.action)};
}

XButton::XButton(ui::Animator& animator, Props props, QWidget* parent)
    : CircularButton(animator, circularPayload(std::move(props)), parent)
{
}

} // namespace kairu
