#pragma once

#include "app/automation/types/IntentsBusNames.h"
#include "platform/time/Scheduler.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QObject>
#include <chrono>

namespace kairu {

class IntentHandler;
class LegacyIntent;

// The intents extension on the session bus: the older intents' three methods of the app's interface, with
// the same names and signatures, answered in this process through the extensions' principal class. Calls
// come from anyone on the bus, so each is checked before anything runs: the exact signature, texts of
// bounded length, lists of bounded size, the records decoded strictly. A refused call gets a bus error and
// the service goes on. A command answered "continue in app" is then handed to the app as an activity, the
// bus starting the app when it does not run. After `idleTimeout` without a call the service says so
// (`idle`), and the program leaves.
class IntentsExtensionService final : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds defaultIdleTimeout{30};
    // The longest text a call may carry (names, intentions, category ids and titles alike).
    static constexpr qsizetype maxTextLength = 1024;
    // The most elements a list or dictionary may hold.
    static constexpr qsizetype maxElements = 256;

    IntentsExtensionService(const IntentHandler& intentHandler, QDBusConnection bus, IntentsBusNames names,
                            Scheduler& scheduler, Scheduler::Duration idleTimeout = defaultIdleTimeout);
    ~IntentsExtensionService() override;

    // Serves the methods at the app's object path and takes the extension's name; false (logged) when the
    // bus is missing or the name is held elsewhere. Starts the idle countdown.
    bool start();
    // `kind` is "InvalidArgument" (a malformed call) or "NoHandler" (a class no handler takes).
    QString errorName(const QString& kind) const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

Q_SIGNALS:
    void idle();

private:
    void rearmIdle();
    void handleIntent(const QDBusMessage& message);
    void resolveParameter(const QDBusMessage& message);
    void parameterOptions(const QDBusMessage& message);
    // Hands a command to the app without waiting for it.
    void continueInApp(const LegacyIntent& intent);
    void refuse(const QDBusMessage& message, const QString& kind, const QString& reason);
    void send(const QDBusMessage& reply);

    const IntentHandler& m_intentHandler;
    QDBusConnection m_bus;
    IntentsBusNames m_names;
    Scheduler& m_scheduler;
    Scheduler::Duration m_idleTimeout;
    Cancellable m_idle;
    bool m_registered = false;
};

} // namespace kairu
