#pragma once

#include <QList>
#include <Qt>

namespace kairu {

// Which of the X server's modifier bits hold Alt, Super and Num Lock; these move with the keymap. Shift,
// Lock (Caps Lock) and Control have fixed bits.
struct X11ModifierMasks
{
    static constexpr quint16 shift = 1 << 0;
    static constexpr quint16 lock = 1 << 1;
    static constexpr quint16 control = 1 << 2;

    quint16 alt = 1 << 3;     // Mod1 on a usual keymap
    quint16 numLock = 1 << 4; // Mod2
    quint16 super = 1 << 6;   // Mod4

    // The bits a combination may hold: the event's other bits (locks, buttons, the keyboard group) never
    // count.
    quint16 combinationBits() const { return shift | control | alt | super; }

    friend bool operator==(const X11ModifierMasks&, const X11ModifierMasks&) = default;
};

// The server's bits for Qt's modifiers (Meta is Super).
quint16 x11Modifiers(Qt::KeyboardModifiers modifiers, const X11ModifierMasks& masks);

// The bits of a key event's state that make its combination.
inline quint16 combinationState(quint16 eventState, const X11ModifierMasks& masks)
{
    return eventState & masks.combinationBits();
}

// A grab matches only the exact modifiers, so each combination is grabbed again with Caps Lock, Num Lock and
// both on.
QList<quint16> lockVariants(const X11ModifierMasks& masks);

} // namespace kairu
