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
            if (shortcut.trigger)
                setStatus(shortcut.name, {GlobalShortcutStatus::Availability::available,
                                          {},
                                          globalShortcutText(*shortcut.trigger)});
            else
                setUnavailable(shortcut.name, QStringLiteral("No combination is set."));
        }
    }

    void press(const QString& name) { Q_EMIT pressed(name); }
    void release(const QString& name) { Q_EMIT released(name); }
    // A press and its release, as a user's key-down and key-up.
    void tap(const QString& name)
    {
        press(name);
        release(name);
    }

    QList<QList<GlobalShortcut>> binds;

private:
    GlobalShortcutBackendKind m_kind;
};

} // namespace kairu::test
