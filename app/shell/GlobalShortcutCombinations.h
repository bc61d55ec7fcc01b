#pragma once

#include "app/shell/GlobalShortcutName.h"

#include <QKeyCombination>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class UserDefaults;

// The user's combination of each system-wide shortcut where the app keeps them (a key grab; the desktop's
// portal keeps its own): in the standard defaults, under the name's text, as "Ctrl+Alt+Meta+S". An empty text
// is the user's clearing and stays; a name with nothing stored gets its default, which is stored then.
class GlobalShortcutCombinations
{
public:
    using Combination = std::optional<QKeyCombination>;

    explicit GlobalShortcutCombinations(std::shared_ptr<UserDefaults> defaults);

    // The combination in force (none: cleared), or why the stored one cannot be used.
    tl::expected<Combination, QString> combination(GlobalShortcutName name) const;
    // Stores the user's combination; none clears it. False when the defaults refused it.
    bool record(GlobalShortcutName name, Combination combination);
    // What is stored under the name as it stands (invalid: nothing), and putting it back, so a refused
    // recording leaves the old value exactly as it was.
    QVariant storedValue(GlobalShortcutName name) const;
    bool restore(GlobalShortcutName name, const QVariant& value);

    // The stored form of a combination and back; empty text is none, text of one key with modifiers a
    // combination, anything else nothing.
    static QString storedText(Combination combination);
    static std::optional<Combination> fromStoredText(const QString& text);

private:
    std::shared_ptr<UserDefaults> m_defaults;
};

} // namespace kairu
