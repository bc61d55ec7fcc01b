#pragma once

#include "platform/shortcuts/PortalShortcut.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

namespace kairu::test {

// How the stand-in portal answers.
struct PortalBehaviour
{
    uint version = 1;
    bool registry = true;
    uint createResponse = 0;
    uint bindResponse = 0;
    // Shortcut ids the desktop does not grant.
    QStringList withheld;
};

class FakeShortcutsPortal;

class PortalShortcutsAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)

public:
    explicit PortalShortcutsAdaptor(FakeShortcutsPortal* portal);
    uint version() const;

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message);
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<kairu::PortalShortcut>& shortcuts, const QString& parentWindow,
                                  const QVariantMap& options, const QDBusMessage& message);
    // From version 2: the desktop's own dialog for the session's shortcuts.
    void ConfigureShortcuts(const QDBusObjectPath& session, const QString& parentWindow,
                            const QVariantMap& options);

private:
    FakeShortcutsPortal* m_portal;
};

class PortalRegistryAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.host.portal.Registry")

public:
    explicit PortalRegistryAdaptor(FakeShortcutsPortal* portal);

public Q_SLOTS:
    void Register(const QString& appId, const QVariantMap& options);

private:
    FakeShortcutsPortal* m_portal;
};

// A session object, closed by the app.
class PortalSession final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")

public:
    PortalSession(FakeShortcutsPortal* portal, QString path);

public Q_SLOTS:
    void Close();

private:
    FakeShortcutsPortal* m_portal;
    QString m_path;
};

// The desktop's portal on a bus: the GlobalShortcuts interface at a chosen version, the host registry when
// asked for, session objects; it answers requests as told and notes every call in order.
class FakeShortcutsPortal final : public QObject
{
    Q_OBJECT

public:
    FakeShortcutsPortal(QDBusConnection bus, PortalBehaviour behaviour);
    ~FakeShortcutsPortal() override;

    // The desktop's signals for a bound shortcut, on the current session unless another is named.
    void activate(const QString& id, const QString& session = {});
    void deactivate(const QString& id, const QString& session = {});
    void changeTrigger(const QString& id, const QString& description);

    PortalBehaviour behaviour;
    QStringList calls;
    QString session;
    QList<PortalShortcut> bound;

private:
    friend class PortalShortcutsAdaptor;
    friend class PortalRegistryAdaptor;
    friend class PortalSession;

    void respond(const QString& requestPath, uint code, const QVariantMap& results);
    void sendShortcutSignal(const char* name, const QString& id, const QString& session);
    static QString requestPath(const QDBusMessage& message, const QVariantMap& options);

    QDBusConnection m_bus;
    QStringList m_sessionPaths;
};

} // namespace kairu::test
