/*
 * Turns a colour flag, a text and an action into the payload that its base class is built from,
 * and adds no behaviour of its own.
 */
#include "gui/main/CircularTimerExtendButton.h"

#include "app/design/Palette.h"

namespace kairu {

// Static because the constructor calls it to initialise the base, before this object exists; the
// action is moved on into the payload.
CircularButton::Payload CircularTimerExtendButton::circularPayload(bool isWhite, const QString& text,
                                                                   std::function<void()> action)
{
    const ui::NamedColor white = ui::NamedColor::fixed(Qt::white);
    return {Text{text, isWhite ? white : DSAccentForeground()},
            isWhite ? white.withOpacity(whiteDiscOpacity) : DSAccent(), RADIUS, std::move(action)};
}

CircularTimerExtendButton::CircularTimerExtendButton(ui::Animator& animator, bool isWhite,
                                                     const QString& text, std::function<void()> action,
                                                     QWidget* parent)
    : CircularButton(animator, circularPayload(isWhite, text, std::move(action)), parent)
{
}

} // namespace kairu
