#pragma once

#include "gui/design/CircularButton.h"

namespace kairu {

// The working-or-break button beside the timer: the icon in full colour on a disc of it at 30 %.
class WorkingOrRestButton : public CircularButton
{
    Q_OBJECT

public:
    // Both round presets share this size.
    static constexpr qreal RADIUS = 58;
    static constexpr double discOpacity = 0.3;

    struct Payload
    {
        QString imageName{};
        ui::NamedColor color{};
        std::function<void()> action{};
    };

    WorkingOrRestButton(ui::Animator& animator, Payload payload, QWidget* parent = nullptr);

    // The round button either preset draws.
    static CircularButton::Payload circularPayload(Payload payload);
};

} // namespace kairu
