/*
 * Passes logind's sleep announcements on as willSleep and didWake while holding a delay lock.
 * start() subscribes first and then asks for the lock; the listener answers willSleep with
 * allowSleep(), which closes the lock, and waking takes a new one. The lock arrives
 * asynchronously, so a generation counter decides whether a reply is still wanted.
 */
#include "platform/workspace/LogindSleepSource.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcSleep, "kairu.sleep")

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

LogindSleepSource::LogindSleepSource(QDBusConnection bus, QObject* parent)
    : SleepSource(parent), m_bus(std::move(bus))
{
}

LogindSleepSource::~LogindSleepSource()
{
    stop();
}

void LogindSleepSource::start()
{
    if (m_started)
        return;
    // Both failure paths leave m_started false, so a later start() tries again.
    if (!m_bus.isConnected()) {
        sayInert(QStringLiteral("there is no system bus"));
        return;
    }
    if (!m_bus.connect(logindService, logindPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                       SLOT(onPrepareForSleep(bool)))) {
        sayInert(m_bus.lastError().message());
        return;
    }
    m_started = true;
    takeDelay();
}

void LogindSleepSource::stop()
{
    if (!m_started)
        return;
    // Cleared before the release, so a lock reply still under way is dropped on arrival.
    m_started = false;
    m_bus.disconnect(logindService, logindPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                     SLOT(onPrepareForSleep(bool)));
    releaseDelay();
}

void LogindSleepSource::allowSleep()
{
    releaseDelay();
}

void LogindSleepSource::onPrepareForSleep(bool start)
{
    if (start) {
        Q_EMIT willSleep();
        return;
    }
    // The lock is requested again before listeners hear of the wake, so the next sleep can be held
    // back too.
    takeDelay();
    Q_EMIT didWake();
}

void LogindSleepSource::takeDelay()
{
    if (m_delay.isValid())
        return;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(logindService, logindPath, managerInterface,
                                                          QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("sleep") << QStringLiteral("Kairu")
            << QStringLiteral("Ends or abandons the running focus session first") << QStringLiteral("delay");
    // Asked without waiting, so a slow bus never holds up the window.
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit), this);
    // The counter's value is captured with the question. If it was 3 then and allowSleep() has
    // made it 4 by the time the reply comes, the descriptor is not kept.
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_delayGeneration](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                if (reply.isError()) {
                    // Without logind nothing announces sleep either; with it, sleep merely is not held back.
                    if (reply.error().type() == QDBusError::ServiceUnknown)
                        sayInert(reply.error().message());
                    else
                        sayOnce(u"Sleep cannot be held back until the session has ended: "_qs +
                                reply.error().message());
                    return;
                }
                // A release since the question: the lock closes with the reply.
                if (generation != m_delayGeneration || !m_started)
                    return;
                m_delay = reply.value();
            });
}

void LogindSleepSource::releaseDelay()
{
    ++m_delayGeneration;
    // Dropping the last copy of the descriptor closes it, which is how logind learns that the lock
    // is released.
    m_delay = QDBusUnixFileDescriptor();
}

void LogindSleepSource::sayInert(const QString& why)
{
    sayOnce(u"Sleep is not watched ("_qs + why + u"): a session runs on while the computer sleeps");
}

// One flag covers both kinds of message for the object's lifetime, so a second, different reason
// is not logged, even after a restart.
void LogindSleepSource::sayOnce(const QString& text)
{
    if (m_saidWhy)
        return;
    m_saidWhy = true;
    qCInfo(lcSleep).noquote() << text;
}

} // namespace kairu
