#pragma once

#include "app/design/Palette.h"
#include "gui/design/CircularButton.h"

namespace kairu {

// The round close button: a cross on a filled disc. It has no disabled state of its own.
class XButton : public CircularButton
{
    Q_OBJECT

public:
    static constexpr qreal crossFraction = 0.4;

    struct Props
    {
        qreal radius = 32; // the full width and height, as for every round button
        ui::NamedColor foregroundColor = DSMutedForeground();
        ui::NamedColor backgroundColor = DSMuted();
        std::function<void()> action{};
    };

    XButton(ui::Animator& animator, Props props, QWidget* parent = nullptr);

    static CircularButton::Payload circularPayload(Props props);
};

} // namespace kairu
