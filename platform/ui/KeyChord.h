#pragma once

#include "platform/ui/KeyboardLayout.h"

#include <QFlags>
#include <QString>
#include <Qt>

namespace kairu::ui {

// Modifier keys as the in-app shortcut table names them. They map once onto the keys of a Linux keyboard:
// command is Ctrl, option is Alt, control is Super (Qt's Meta), shift is Shift.
enum class EventModifier {
    command = 0x1,
    shift = 0x2,
    option = 0x4,
    control = 0x8,
};
Q_DECLARE_FLAGS(EventModifiers, EventModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(EventModifiers)

Qt::KeyboardModifiers toQtModifiers(EventModifiers modifiers);

// A key with its modifier keys, as a binding asks for it.
struct KeyChord
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

KeyChord keyChord(Qt::Key key, EventModifiers modifiers = {});

// The modifier keys that take part in matching; keypad and group-switch flags are left out.
Qt::KeyboardModifiers shortcutModifiers(Qt::KeyboardModifiers modifiers);

// A key press as a binding is matched against it: the key it produced and the modifiers held, as the event
// carries them, and what its physical key gives on the user's layout (unknown for events without one).
struct KeyPress
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    KeyLevels levels = {};
};

// Whether a key press is the chord. Return also answers to the keypad's Enter, Backspace also to Delete. A
// chord names the key printed on the keyboard: with Shift held, the press produces another character (a
// German Shift and "." give ":"), so the key's own character on the user's layout counts too. Without
// knowing the layout, or when the layout's shifted character is not what the press produced, the common (US)
// layout's shifted characters stand in.
bool matches(const KeyChord& chord, const KeyPress& press);
inline bool matches(const KeyChord& chord, int pressedKey, Qt::KeyboardModifiers pressedModifiers)
{
    return matches(chord, KeyPress{pressedKey, pressedModifiers});
}

// The chord as users read it on this desktop: "Ctrl+Alt+Shift+Super+Up".
QString shortcutText(const KeyChord& chord);

} // namespace kairu::ui
