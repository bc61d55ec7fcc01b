#pragma once

#include "gui/design/WorkingOrRestButton.h"

namespace kairu {

// A round preset of the working-or-break button's size, its disc at 30 % like its sibling's so the icon
// always shows. It keeps no count, step or limit: every click runs the action once.
class IncrementOrDecrementButton : public CircularButton
{
    Q_OBJECT

public:
    enum class Variant { Increment, Decrement };
    using Payload = WorkingOrRestButton::Payload;

    IncrementOrDecrementButton(ui::Animator& animator, Payload payload, QWidget* parent = nullptr);
};

} // namespace kairu
