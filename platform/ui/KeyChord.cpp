#include "platform/ui/KeyChord.h"

#include <QKeySequence>
#include <QStringList>
#include <utility>

namespace kairu::ui {

namespace {

constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// What Shift turns a punctuation or digit key into on the common (US) layout: the stand-in for events whose
// layout is not known.
int shiftedKey(Qt::Key key)
{
    static constexpr std::pair<Qt::Key, Qt::Key> kShifted[] = {
        {Qt::Key_Comma, Qt::Key_Less},
        {Qt::Key_Period, Qt::Key_Greater},
        {Qt::Key_Slash, Qt::Key_Question},
        {Qt::Key_Semicolon, Qt::Key_Colon},
        {Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
        {Qt::Key_BracketLeft, Qt::Key_BraceLeft},
        {Qt::Key_BracketRight, Qt::Key_BraceRight},
        {Qt::Key_Backslash, Qt::Key_Bar},
        {Qt::Key_Minus, Qt::Key_Underscore},
        {Qt::Key_Equal, Qt::Key_Plus},
        {Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},
        {Qt::Key_1, Qt::Key_Exclam},
        {Qt::Key_2, Qt::Key_At},
        {Qt::Key_3, Qt::Key_NumberSign},
        {Qt::Key_4, Qt::Key_Dollar},
        {Qt::Key_5, Qt::Key_Percent},
        {Qt::Key_6, Qt::Key_AsciiCircum},
        {Qt::Key_7, Qt::Key_Ampersand},
        {Qt::Key_8, Qt::Key_Asterisk},
        {Qt::Key_9, Qt::Key_ParenLeft},
        {Qt::Key_0, Qt::Key_ParenRight},
    };
    for (const auto& [plain, shifted] : kShifted) {
        if (plain == key)
            return shifted;
    }
    return Qt::Key_unknown;
}

} // namespace

Qt::KeyboardModifiers toQtModifiers(EventModifiers modifiers)
{
    Qt::KeyboardModifiers qt;
    qt.setFlag(Qt::ControlModifier, modifiers.testFlag(EventModifier::command));
    qt.setFlag(Qt::ShiftModifier, modifiers.testFlag(EventModifier::shift));
    qt.setFlag(Qt::AltModifier, modifiers.testFlag(EventModifier::option));
    qt.setFlag(Qt::MetaModifier, modifiers.testFlag(EventModifier::control));
    return qt;
}

KeyChord keyChord(Qt::Key key, EventModifiers modifiers)
{
    return {key, toQtModifiers(modifiers)};
}

Qt::KeyboardModifiers shortcutModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & kShortcutModifiers;
}

bool matches(const KeyChord& chord, const KeyPress& press)
{
    // Equality, not containment: a press of Ctrl+Shift+S does not answer to a Ctrl+S chord. Both
    // sides are masked first, so a keypad flag on either cannot spoil the match.
    if (shortcutModifiers(press.modifiers) != shortcutModifiers(chord.modifiers))
        return false;
    if (press.key == chord.key)
        return true;
    switch (chord.key) {
    case Qt::Key_Return:
        return press.key == Qt::Key_Enter;
    case Qt::Key_Backspace:
        return press.key == Qt::Key_Delete;
    default:
        if (!chord.modifiers.testFlag(Qt::ShiftModifier))
            return false;
        // The layout is trusted only where it agrees with what the press produced: a keymap other than the
        // one typed with, or Qt's Latin stand-in on a non-Latin layout, leaves the common layout's table.
        if (press.levels.base != 0 && press.levels.shifted == press.key)
            return press.levels.base == chord.key;
        // For Shift+Period without levels, a press of Key_Greater matches through the table. A
        // German press of Key_Colon with levels {Key_Period, Key_Colon} has already matched by its
        // base above.
        return press.key == shiftedKey(chord.key);
    }
}

QString shortcutText(const KeyChord& chord)
{
    QStringList parts;
    if (chord.modifiers.testFlag(Qt::ControlModifier))
        parts << QStringLiteral("Ctrl");
    if (chord.modifiers.testFlag(Qt::AltModifier))
        parts << QStringLiteral("Alt");
    if (chord.modifiers.testFlag(Qt::ShiftModifier))
        parts << QStringLiteral("Shift");
    if (chord.modifiers.testFlag(Qt::MetaModifier))
        parts << QStringLiteral("Super");
    // Only the key goes through QKeySequence: its portable text would write the Meta modifier as
    // "Meta", not "Super".
    parts << QKeySequence(chord.key).toString(QKeySequence::PortableText);
    return parts.join(QLatin1Char('+'));
}

} // namespace kairu::ui
