#pragma once

#include "platform/workspace/SleepSource.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

namespace kairu {

// Sleep and wake as systemd-logind announces them on the system bus (PrepareForSleep). While it watches it
// holds a "delay" inhibitor, without which logind would suspend at once: the lock is let go when the
// listener allows the sleep and taken again after the wake.
class LogindSleepSource final : public SleepSource
{
    Q_OBJECT

public:
    // `bus` is the system bus in the app, a private one in tests.
    explicit LogindSleepSource(QDBusConnection bus, QObject* parent = nullptr);
    ~LogindSleepSource() override;

    void start() override;
    void stop() override;
    void allowSleep() override;

    // Whether the sleep is held back now.
    bool holdsSleepDelay() const { return m_delay.isValid(); }

private Q_SLOTS:
    void onPrepareForSleep(bool start);

private:
    void takeDelay();
    void releaseDelay();
    void sayInert(const QString& why);
    void sayOnce(const QString& text);

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_delay;
    bool m_started = false;
    bool m_saidWhy = false;
    // Bumped when the delay is let go, so an answer that arrives after that is dropped.
    quint64 m_delayGeneration = 0;
};

} // namespace kairu
