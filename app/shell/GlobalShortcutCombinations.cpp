/*
 * Converts shortcut combinations to portable text and back, and keeps them in the defaults.
 * Reading tells three cases apart: nothing stored yields the default, an empty text yields a
 * cleared shortcut, and a text that cannot be read yields an error. The raw value can be taken out
 * and put back without passing through this conversion.
 */
#include "app/shell/GlobalShortcutCombinations.h"

#include "platform/defaults/UserDefaults.h"

#include <QKeySequence>

namespace kairu {

GlobalShortcutCombinations::GlobalShortcutCombinations(std::shared_ptr<UserDefaults> defaults)
    : m_defaults(std::move(defaults))
{
}

QString GlobalShortcutCombinations::storedText(Combination combination)
{
    return combination ? QKeySequence(*combination).toString(QKeySequence::PortableText) : QString();
}

std::optional<GlobalShortcutCombinations::Combination>
GlobalShortcutCombinations::fromStoredText(const QString& text)
{
    // The outer optional is set and the inner one empty: "cleared" is a valid reading, unlike the
    // nullopt below.
    if (text.isEmpty())
        return Combination();
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Only what storedText writes: Qt reads some garbage as a key ("Ctrl+Nonsense+" as Ctrl and plus).
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown || storedText(sequence[0]) != text)
        return std::nullopt;
    return Combination(sequence[0]);
}

tl::expected<GlobalShortcutCombinations::Combination, QString>
GlobalShortcutCombinations::combination(GlobalShortcutName name) const
{
    const QString key = toString(name);
    const QVariant stored = m_defaults->object(key);
    if (!stored.isValid()) {
        // Reading writes here, though the method is const; the default is returned whatever the
        // write's outcome.
        const QKeyCombination fallback = defaultCombination(name);
        m_defaults->setString(key, storedText(fallback));
        return fallback;
    }
    // A stored value of another type, such as a number, counts as unreadable.
    const auto combination =
        stored.typeId() == QMetaType::QString ? fromStoredText(stored.toString()) : std::nullopt;
    if (!combination)
        return tl::unexpected(QStringLiteral("The stored combination cannot be read; record it again."));
    return *combination;
}

bool GlobalShortcutCombinations::record(GlobalShortcutName name, Combination combination)
{
    return m_defaults->setString(toString(name), storedText(combination));
}

QVariant GlobalShortcutCombinations::storedValue(GlobalShortcutName name) const
{
    return m_defaults->object(toString(name));
}

bool GlobalShortcutCombinations::restore(GlobalShortcutName name, const QVariant& value)
{
    return m_defaults->set(toString(name), value);
}

} // namespace kairu
