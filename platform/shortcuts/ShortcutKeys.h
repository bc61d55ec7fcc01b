#pragma once

#include <QKeyCombination>
#include <QString>
#include <optional>

namespace kairu {

// A key as the X server and the desktop's shortcut notation name it.
struct KeySymbol
{
    quint32 keysym = 0; // the X11 keysym ("a" is 0x61)
    QString name;       // its keysym name ("a", "equal", "F5")

    friend bool operator==(const KeySymbol&, const KeySymbol&) = default;
};

// The symbol of a key as Qt names it: letters are the lower-case symbol, digits and printable ASCII their
// own, and the function, arrow and editing keys theirs. None for a key a global shortcut cannot use.
std::optional<KeySymbol> keySymbol(Qt::Key key);

// The combination as users read it on this desktop: "Ctrl+Alt+Shift+Super+S".
QString globalShortcutText(QKeyCombination combination);

// The combination in the desktop portal's shortcut notation: "CTRL+ALT+SHIFT+LOGO+s". Empty when the key has
// no symbol.
QString portalShortcutTrigger(QKeyCombination combination);

} // namespace kairu
