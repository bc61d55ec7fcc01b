#pragma once

#include "platform/shortcuts/GlobalShortcutBackend.h"
#include "platform/shortcuts/ShortcutKeys.h"

namespace kairu::test {

// Grants every combination asked for and lets the test press and release names.
class FakeShortcutBackend final : public GlobalShortcutBackend
{
public:
    explicit FakeShortcutBackend(GlobalShortcutBackendKind kind = GlobalShortcutBackendKind::x11)
        : m_kind(kind)
    {
    }

    GlobalShortcutBackendKind kind() const override { return m_kind; }
    void bind(const QList<GlobalShortcut>& shortcuts) override
    {
        binds.append(shortcuts);
        keepStatusesOf(shortcuts);
        for (const GlobalShortcut& shortcut : shortcuts) {
            if (shortcut.trigger && heldElsewhere.contains(*shortcut.trigger))
                setUnavailable(shortcut.name,
                               globalShortcutText(*shortcut.trigger) +
                                   QStringLiteral(" is held by another application."),
                               globalShortcutText(*shortcut.trigger));
            else if (shortcut.trigger)
                setStatus(shortcut.name, {GlobalShortcutStatus::Availability::available,
                                          {},
                                          globalShortcutText(*shortcut.trigger)});
            else
                setUnavailable(shortcut.name, noCombinationMessage());
        }
    }

    bool canConfigureShortcuts() const override { return configurable; }
    void configureShortcuts() override { ++configureCalls; }
    void setSuspended(bool suspended) override { this->suspended = suspended; }

    void press(const QString& name) { Q_EMIT pressed(name); }
    void release(const QString& name) { Q_EMIT released(name); }
    // A press and its release, as a user's key-down and key-up.
    void tap(const QString& name)
    {
        press(name);
        release(name);
    }

    QList<QList<GlobalShortcut>> binds;
    // Combinations another application holds: binding them fails as a key grab would.
    QList<QKeyCombination> heldElsewhere;
    // Whether the desktop offers its dialog, and how often it was asked to show it.
    bool configurable = false;
    int configureCalls = 0;
    bool suspended = false;

private:
    GlobalShortcutBackendKind m_kind;
};

} // namespace kairu::test
