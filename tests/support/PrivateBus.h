#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
    bool start() { return startWith({QStringLiteral("--session")}); }

    // The same bus, starting the services that `serviceFolder` describes ("<name>.service" files) when a call
    // names one that nobody owns.
    bool startActivating(const QString& serviceFolder)
    {
        if (!m_config.isValid())
            return false;
        const QString path = m_config.filePath(QStringLiteral("session.conf"));
        QFile config(path);
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                "<servicedir>%1</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>\n")
                .arg(serviceFolder)
                .toUtf8());
        config.close();
        return startWith({QStringLiteral("--config-file=") + path});
    }

    QString address() const { return m_address; }

private:
    bool startWith(QStringList arguments)
    {
        if (!available())
            return false;
        arguments << QStringLiteral("--nofork") << QStringLiteral("--print-address=1");
        m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10'000))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }

public:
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
    QTemporaryDir m_config;
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;
};

} // namespace kairu::test
