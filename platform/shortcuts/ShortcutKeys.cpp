/*
 * Maps Qt keys to X11 keysyms and their names, and writes key combinations as text for users or
 * for the desktop portal. Letters, digits and function keys are computed from their code ranges,
 * and the remaining keys are searched for in two constant tables. Both text functions share one
 * joining helper, but take the key's name from different places: Qt's portable text for users, the
 * keysym name for the portal. Nothing here keeps state, so calls may come in any order.
 */
#include "platform/shortcuts/ShortcutKeys.h"

#include <QKeySequence>
#include <QStringList>
#include <array>

namespace kairu {

namespace {

struct NamedKey
{
    Qt::Key key;
    quint32 keysym;
    const char* name;
};

// Printable ASCII other than letters and digits: Qt's key code is the character, and so is the keysym.
constexpr std::array<NamedKey, 33> punctuation{{
    {Qt::Key_Space, 0x20, "space"},
    {Qt::Key_Exclam, 0x21, "exclam"},
    {Qt::Key_QuoteDbl, 0x22, "quotedbl"},
    {Qt::Key_NumberSign, 0x23, "numbersign"},
    {Qt::Key_Dollar, 0x24, "dollar"},
    {Qt::Key_Percent, 0x25, "percent"},
    {Qt::Key_Ampersand, 0x26, "ampersand"},
    {Qt::Key_Apostrophe, 0x27, "apostrophe"},
    {Qt::Key_ParenLeft, 0x28, "parenleft"},
    {Qt::Key_ParenRight, 0x29, "parenright"},
    {Qt::Key_Asterisk, 0x2a, "asterisk"},
    {Qt::Key_Plus, 0x2b, "plus"},
    {Qt::Key_Comma, 0x2c, "comma"},
    {Qt::Key_Minus, 0x2d, "minus"},
    {Qt::Key_Period, 0x2e, "period"},
    {Qt::Key_Slash, 0x2f, "slash"},
    {Qt::Key_Colon, 0x3a, "colon"},
    {Qt::Key_Semicolon, 0x3b, "semicolon"},
    {Qt::Key_Less, 0x3c, "less"},
    {Qt::Key_Equal, 0x3d, "equal"},
    {Qt::Key_Greater, 0x3e, "greater"},
    {Qt::Key_Question, 0x3f, "question"},
    {Qt::Key_At, 0x40, "at"},
    {Qt::Key_BracketLeft, 0x5b, "bracketleft"},
    {Qt::Key_Backslash, 0x5c, "backslash"},
    {Qt::Key_BracketRight, 0x5d, "bracketright"},
    {Qt::Key_AsciiCircum, 0x5e, "asciicircum"},
    {Qt::Key_Underscore, 0x5f, "underscore"},
    {Qt::Key_QuoteLeft, 0x60, "grave"},
    {Qt::Key_BraceLeft, 0x7b, "braceleft"},
    {Qt::Key_Bar, 0x7c, "bar"},
    {Qt::Key_BraceRight, 0x7d, "braceright"},
    {Qt::Key_AsciiTilde, 0x7e, "asciitilde"},
}};

// These keysyms cannot be computed from Qt's key codes, so each is written out. The size must
// match the number of rows: a larger one still compiles and adds zeroed rows with a null name.
constexpr std::array<NamedKey, 17> editingKeys{{
    {Qt::Key_Escape, 0xff1b, "Escape"},
    {Qt::Key_Tab, 0xff09, "Tab"},
    {Qt::Key_Backspace, 0xff08, "BackSpace"},
    {Qt::Key_Return, 0xff0d, "Return"},
    {Qt::Key_Enter, 0xff8d, "KP_Enter"},
    {Qt::Key_Insert, 0xff63, "Insert"},
    {Qt::Key_Delete, 0xffff, "Delete"},
    {Qt::Key_Pause, 0xff13, "Pause"},
    {Qt::Key_Print, 0xff61, "Print"},
    {Qt::Key_Home, 0xff50, "Home"},
    {Qt::Key_End, 0xff57, "End"},
    {Qt::Key_Left, 0xff51, "Left"},
    {Qt::Key_Up, 0xff52, "Up"},
    {Qt::Key_Right, 0xff53, "Right"},
    {Qt::Key_Down, 0xff54, "Down"},
    {Qt::Key_PageUp, 0xff55, "Page_Up"},
    {Qt::Key_PageDown, 0xff56, "Page_Down"},
}};

// The keysyms of F1 to F35 are consecutive, which the arithmetic in keySymbol relies on.
constexpr quint32 keysymF1 = 0xffbe;

template <std::size_t N> std::optional<KeySymbol> lookUp(const std::array<NamedKey, N>& table, Qt::Key key)
{
    for (const NamedKey& entry : table) {
        if (entry.key == key)
            return KeySymbol{entry.keysym, QString::fromLatin1(entry.name)};
    }
    return std::nullopt;
}

// The modifiers' names, in the order Ctrl, Alt, Shift, Super, then the key, joined by "+".
QString joined(Qt::KeyboardModifiers modifiers, const std::array<const char*, 4>& names, const QString& key)
{
    // Entry i here belongs to names[i], so both lists must keep the same sequence. Modifiers
    // outside this list, such as the keypad flag, leave no trace in the text.
    const Qt::KeyboardModifier order[] = {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier,
                                          Qt::MetaModifier};
    QStringList parts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (modifiers.testFlag(order[i]))
            parts << QString::fromLatin1(names[i]);
    }
    parts << key;
    return parts.join(QLatin1Char('+'));
}

} // namespace

std::optional<KeySymbol> keySymbol(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt's letter codes are the capitals: Key_S lies 18 past Key_A, which gives 's' (0x73).
        // Shift is carried only as a modifier.
        const char letter = char('a' + (key - Qt::Key_A));
        return KeySymbol{quint32(letter), QString(QLatin1Char(letter))};
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return KeySymbol{quint32(key), QString(QLatin1Char(char(key)))};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        // For Key_F5 the number is 5, the keysym 0xffbe + 4 = 0xffc2 and the name "F5".
        const int number = key - Qt::Key_F1 + 1;
        return KeySymbol{keysymF1 + quint32(number - 1), QStringLiteral("F%1").arg(number)};
    }
    if (auto symbol = lookUp(punctuation, key))
        return symbol;
    return lookUp(editingKeys, key);
}

QString globalShortcutText(QKeyCombination combination)
{
    // This does not go through keySymbol, so a key without a symbol still gets text that a status
    // message can show.
    return joined(combination.keyboardModifiers(), {"Ctrl", "Alt", "Shift", "Super"},
                  QKeySequence(combination.key()).toString(QKeySequence::PortableText));
}

QString portalShortcutTrigger(QKeyCombination combination)
{
    const auto symbol = keySymbol(combination.key());
    // Joining an empty name would leave a dangling separator, as in "CTRL+".
    if (!symbol)
        return {};
    // A plus key is spelled "plus", so it cannot be confused with the separator: Ctrl and plus
    // give "CTRL+plus".
    return joined(combination.keyboardModifiers(), {"CTRL", "ALT", "SHIFT", "LOGO"}, symbol->name);
}

} // namespace kairu
