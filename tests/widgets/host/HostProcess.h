#pragma once

#include <QDir>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

namespace kairu::test {

// kairu-widgets of this build as a process of its own, in the test's HOME and XDG tree, on `busAddress`, its
// frames written into a folder of the test's. What it logs is kept, line by line.
class HostProcess
{
public:
    explicit HostProcess(const QString& busAddress, QStringList arguments = {},
                         const QList<std::pair<QString, QString>>& extraEnvironment = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : extraEnvironment)
            environment.insert(name, value);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.insert(QStringLiteral("KAIRU_SCREENSHOT_DIR"), m_frames.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program(), arguments);
    }

    ~HostProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10'000))
            m_process.kill();
        m_process.waitForFinished();
    }

    static QString program()
    {
        return qEnvironmentVariable("KAIRU_BINARY_DIR") + QStringLiteral("/widgets/host/kairu-widgets");
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QProcess& process() { return m_process; }

    QStringList lines()
    {
        m_log += QString::fromUtf8(m_process.readAll());
        return m_log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    int count(const QString& pattern)
    {
        const QRegularExpression expression(pattern);
        int n = 0;
        for (const QString& line : lines())
            if (expression.match(line).hasMatch())
                ++n;
        return n;
    }

    // Its frames, oldest first within each placement ("<id>-<kind>-<n>.png").
    QStringList frames(const QString& id = QString()) const
    {
        const QString filter = id.isEmpty() ? QStringLiteral("*.png") : id + QStringLiteral("-*.png");
        return QDir(m_frames.path()).entryList({filter}, QDir::Files, QDir::Name);
    }
    QString framePath(const QString& name) const { return m_frames.filePath(name); }

private:
    QTemporaryDir m_frames;
    QProcess m_process;
    QString m_log;
};

} // namespace kairu::test
