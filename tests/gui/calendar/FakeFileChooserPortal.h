#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace kairu::test {

class FakeFileChooserPortal;

class FileChooserAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    explicit FileChooserAdaptor(FakeFileChooserPortal* portal);

public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title, const QVariantMap& options,
                             const QDBusMessage& message);

private:
    FakeFileChooserPortal* m_portal;
};

// The desktop's FileChooser portal on a bus: answers each OpenFile with `code` and `uris` after the call's
// reply, and keeps what it was asked.
class FakeFileChooserPortal final : public QObject
{
    Q_OBJECT

public:
    explicit FakeFileChooserPortal(QDBusConnection bus);
    // Gives the portal's name back, so the next test's portal can take it.
    ~FakeFileChooserPortal() override;

    uint code = 0;
    QStringList uris;
    QString title;
    QVariantMap options;
    int calls = 0;

private:
    friend class FileChooserAdaptor;
    QDBusConnection m_bus;
};

} // namespace kairu::test
