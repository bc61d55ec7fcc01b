#pragma once

#include "app/automation/types/IntentsBusNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace kairu::test {

// The app's bus interface in miniature, for tests of the programs that call back into the running app. A
// private bus starts it on the first call as the test program itself, run with "--fake-app RECORD" (see
// `writeFakeAppService`): each call of `member` on the app's interface appends one line to RECORD and gets
// `reply`'s answer, so the test reads back what reached the app.
class FakeApp final : public QDBusVirtualObject
{
public:
    struct Behaviour
    {
        IntentsBusNames names;
        QString member;
        // The line a call leaves in the record.
        std::function<QByteArray(const QDBusMessage&)> line;
        std::function<QDBusMessage(const QDBusMessage&)> reply;
        // Whether the record starts with "started", so a test can tell the bus started the app.
        bool recordsStart = false;
    };

    FakeApp(Behaviour behaviour, QString record)
        : m_behaviour(std::move(behaviour)), m_record(std::move(record))
    {
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != m_behaviour.member || message.interface() != m_behaviour.names.interfaceName)
            return false;
        append(m_behaviour.line(message));
        connection.send(m_behaviour.reply(message));
        return true;
    }

    void append(const QByteArray& line)
    {
        QFile file(m_record);
        if (file.open(QIODevice::Append))
            file.write(line + '\n');
    }

    // The test program's `main` calls this first: with "--fake-app RECORD" it runs as the app until the
    // test's bus goes away (or a minute has passed) and returns its exit code; otherwise it returns nothing.
    static std::optional<int> runIfAsked(int argc, char** argv, const Behaviour& behaviour)
    {
        if (argc != 3 || qstrcmp(argv[1], "--fake-app") != 0)
            return std::nullopt;
        QCoreApplication app(argc, argv);
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("starter"));
        FakeApp fake(behaviour, QString::fromLocal8Bit(argv[2]));
        if (behaviour.recordsStart)
            fake.append("started");
        if (!bus.registerVirtualObject(behaviour.names.objectPath, &fake) ||
            !bus.registerService(behaviour.names.serviceName))
            return 1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (!bus.isConnected())
                app.quit();
        });
        poll.start(100);
        QTimer::singleShot(60'000, &app, &QCoreApplication::quit);
        return app.exec();
    }

private:
    Behaviour m_behaviour;
    QString m_record;
};

// Writes the activation file that makes a private bus start this test program as the app named `serviceName`,
// recording into `record`.
inline bool writeFakeAppService(const QString& serviceFolder, const QString& serviceName,
                                const QString& record)
{
    QFile service(serviceFolder + u'/' + serviceName + QStringLiteral(".service"));
    if (!service.open(QIODevice::WriteOnly))
        return false;
    service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 --fake-app %3\n")
                      .arg(serviceName, QCoreApplication::applicationFilePath(), record)
                      .toUtf8());
    return service.flush();
}

// The lines a fake app recorded so far.
inline QStringList recordedLines(const QString& record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace kairu::test
