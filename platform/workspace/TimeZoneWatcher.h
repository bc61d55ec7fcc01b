#pragma once

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kairu {

// Tells when the computer's time zone changed: timedated announces it on the system bus, and the local-time
// link (/etc/localtime) is replaced however the zone was set.
class TimeZoneWatcher final : public QObject
{
    Q_OBJECT

public:
    explicit TimeZoneWatcher(QDBusConnection systemBus,
                             QString localTimeLink = QStringLiteral("/etc/localtime"),
                             QObject* parent = nullptr);

    void start();

Q_SIGNALS:
    void timeZoneChanged();

private Q_SLOTS:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    // What the link names now (or, for a copied zone file, its size and time).
    QString localTimeIdentity() const;
    void checkLocalTimeLink();

    QDBusConnection m_bus;
    QString m_localTimeLink;
    QString m_identity;
    QFileSystemWatcher m_folderWatcher;
    bool m_started = false;
};

} // namespace kairu
