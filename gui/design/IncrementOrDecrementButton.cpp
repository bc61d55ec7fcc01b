/*
 * Builds a circular button by passing the caller's payload through WorkingOrRestButton's
 * conversion and giving CircularButton the result.
 */
#include "gui/design/IncrementOrDecrementButton.h"

namespace kairu {

IncrementOrDecrementButton::IncrementOrDecrementButton(ui::Animator& animator, Payload payload,
                                                       QWidget* parent)
    : CircularButton(animator, WorkingOrRestButton::circularPayload(std::move(payload)), parent)
{
}

} // namespace kairu
