#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace kairu::test {

// A bus of the test's own, so the desktop's services (portal, logind, notification server) never answer.
// Tests skip with a message when dbus-daemon is not installed (scripts/install-deps.sh installs it).
class PrivateBus
{
public:
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
    }

    // False when dbus-daemon is missing or did not start.
    bool start()
    {
        if (!available())
            return false;
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10'000))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }

    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    // A new connection of its own to the bus; each gets its own unique bus name.
    QDBusConnection connect(const QString& name)
    {
        return QDBusConnection::connectToBus(m_address,
                                             QStringLiteral("%1-%2").arg(name).arg(++m_connections));
    }

private:
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;
};

} // namespace kairu::test
