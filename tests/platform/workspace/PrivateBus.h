#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

namespace kairu::test {

// A bus of the test's own, standing in for the system bus: the machine's logind and timedated never answer.
class PrivateBus
{
public:
    // Fails the calling test when dbus-daemon cannot start (scripts/install-deps.sh installs it).
    void start()
    {
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(),
                 "dbus-daemon did not start (scripts/install-deps.sh installs it)");
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    // A new connection of its own to the bus.
    QDBusConnection connect(const QString& name)
    {
        return QDBusConnection::connectToBus(m_address, name + QString::number(++m_connections));
    }

private:
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;
};

} // namespace kairu::test
