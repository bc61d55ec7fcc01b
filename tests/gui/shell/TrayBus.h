/*
 * Plays the two desktop sides of the tray protocol on connections the test hands in. FakeWatcher
 * exports its object when made but owns the watcher's bus name only between start() and stop(), so
 * a test decides when the watcher appears. FakeHost is a client of one service, path and
 * interface: its calls wait for the reply, while signals are recorded as the event loop delivers
 * them.
 */
#pragma once

#include "gui/shell/DBusMenuTypes.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace kairu::test {

// A stand-in for the desktop's StatusNotifierWatcher: it records who registers.
class FakeWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    explicit FakeWatcher(QDBusConnection bus) : m_bus(std::move(bus))
    {
        // Exported before start() claims the name, so whoever sees the name appear finds the
        // object there.
        m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this, QDBusConnection::ExportAllSlots);
    }

    ~FakeWatcher() override
    {
        // The name goes before the object, and the result is ignored, so a watcher that was never
        // started can be destroyed too.
        stop();
        m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }

    // The watcher comes up, or goes.
    bool start() { return m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    bool stop() { return m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }

    // In order of arrival, with repeated registrations kept.
    QStringList registrations;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { registrations.append(service); }

private:
    QDBusConnection m_bus;
};

// A stand-in tray host: reads properties, calls methods and records the signals it hears.
class FakeHost : public QObject
{
    Q_OBJECT

public:
    FakeHost(QDBusConnection bus, QString service, QString path, QString interface)
        : m_bus(std::move(bus)), m_service(std::move(service)), m_path(std::move(path)),
          m_interface(std::move(interface))
    {
        // Needed before call() can marshal arguments of the menu's own types.
        registerTrayDBusTypes();
        // The empty signal name subscribes to every signal of the interface at this path.
        m_bus.connect(m_service, m_path, m_interface, QString(), this, SLOT(record(QDBusMessage)));
    }

    QVariant property(const QString& name)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            m_service, m_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << m_interface << name;
        // BlockWithGui keeps the event loop turning during the wait, so an object in this same
        // process can answer; a plain block would hold it up until the timeout.
        const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    template <typename T> T propertyAs(const QString& name)
    {
        const QVariant value = property(name);
        // Structures and their lists arrive as a QDBusArgument still to be unpacked, simple values
        // as themselves. A failed read ends as a default T, which looks the same as a real default
        // value.
        if (value.canConvert<QDBusArgument>())
            return qdbus_cast<T>(value.value<QDBusArgument>());
        return value.value<T>();
    }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, m_interface, method);
        call.setArguments(arguments);
        return m_bus.call(call, QDBus::BlockWithGui);
    }

    // How often the signal `name` was heard.
    int heard(const QString& name) const { return int(signals_.count(name)); }

    // Runs parallel to messages: the index of a name here is the index of its full message there.
    QStringList signals_;
    QList<QDBusMessage> messages;

private Q_SLOTS:
    void record(const QDBusMessage& message)
    {
        signals_.append(message.member());
        messages.append(message);
    }

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QString m_interface;
};

} // namespace kairu::test
