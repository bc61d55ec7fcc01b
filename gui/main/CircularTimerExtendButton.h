#pragma once

#include "gui/design/CircularButton.h"

namespace kairu {

// The round "-5" and "+5" buttons of the timer screens: accent text on an accent disc, or white on a faint
// white disc over a coloured screen.
class CircularTimerExtendButton : public CircularButton
{
    Q_OBJECT

public:
    static constexpr qreal RADIUS = 40;
    static constexpr double whiteDiscOpacity = 0.2;

    CircularTimerExtendButton(ui::Animator& animator, bool isWhite, const QString& text,
                              std::function<void()> action, QWidget* parent = nullptr);

    static CircularButton::Payload circularPayload(bool isWhite, const QString& text,
                                                   std::function<void()> action);
};

} // namespace kairu
