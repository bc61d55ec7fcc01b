#pragma once

#include "platform/shortcuts/GlobalShortcutBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSet>

namespace kairu {

struct PortalResponse;

// System-wide shortcuts through the desktop's GlobalShortcuts portal: one session for the app, whose
// shortcuts the desktop binds (its own dialog may ask the user) and keeps; the app only proposes a
// combination for each. Activated and Deactivated of that session's shortcuts become `pressed` and
// `released`.
class PortalShortcutBackend final : public GlobalShortcutBackend
{
    Q_OBJECT

public:
    // `appId` is registered with the desktop's host registry first, where there is one, so the desktop files
    // the shortcuts under the app. `version` is the portal's, which says what it offers beyond binding.
    PortalShortcutBackend(QDBusConnection bus, QString appId, QObject* parent = nullptr, uint version = 1);
    // Closes the session, which releases its shortcuts.
    ~PortalShortcutBackend() override;

    GlobalShortcutBackendKind kind() const override { return GlobalShortcutBackendKind::portal; }
    void bind(const QList<GlobalShortcut>& shortcuts) override;
    // From version 2 the portal shows the desktop's own dialog for the session's shortcuts.
    bool canConfigureShortcuts() const override;
    void configureShortcuts() override;

    // The desktop's shortcut portal service.
    static const QString service;
    static const QString objectPath;
    static const QString interface;

private Q_SLOTS:
    void onActivated(const QDBusMessage& message);
    void onDeactivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    enum class Stage { registering, creatingSession, binding, ready, failed };

    void createSession();
    void bindShortcuts();
    void closeSession();
    void onBound(const PortalResponse& response);
    void failAll(const QString& message);
    QString nextToken();
    // The shortcut named by a signal of this session's, or nothing.
    QString boundShortcut(const QDBusMessage& message) const;

    QDBusConnection m_bus;
    uint m_version;
    Stage m_stage = Stage::registering;
    QList<GlobalShortcut> m_shortcuts;
    bool m_bindWanted = false;
    QString m_session;
    QSet<QString> m_bound;
    QString m_failure;
    // Counts sessions, so the answer for a session that has been replaced meanwhile is dropped.
    quint64 m_generation = 0;
    quint64 m_tokens = 0;
};

} // namespace kairu
