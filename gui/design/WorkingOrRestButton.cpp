/*
 * Derives both parts of a round button from one colour: the icon takes it unchanged, the disc at
 * 0.3 opacity.
 */
#include "gui/design/WorkingOrRestButton.h"

namespace kairu {

CircularButton::Payload WorkingOrRestButton::circularPayload(Payload payload)
{
    return {ImageName{payload.imageName, payload.color}, payload.color.withOpacity(discOpacity), RADIUS,
            std::move(payload.action)};
}

WorkingOrRestButton::WorkingOrRestButton(ui::Animator& animator, Payload payload, QWidget* parent)
    : CircularButton(animator, circularPayload(std::move(payload)), parent)
{
}

} // namespace kairu
