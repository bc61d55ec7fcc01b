#pragma once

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

// Whether a key press (its key and modifiers as the event carries them) is the chord. Return also answers to
// the keypad's Enter, Backspace also to Delete, and with Shift held a punctuation key is matched by the key
// it produces (Shift+comma arrives as "<").
bool matches(const KeyChord& chord, int pressedKey, Qt::KeyboardModifiers pressedModifiers);

// The chord as users read it on this desktop: "Ctrl+Alt+Shift+Super+Up".
QString shortcutText(const KeyChord& chord);

} // namespace kairu::ui
