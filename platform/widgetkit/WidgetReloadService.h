#pragma once

#include "platform/time/Scheduler.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

namespace kairu {

// The widget host's reload method on the session bus. The app pings after each write it makes; a burst of
// pings (a sync committing many events) gives one `reloadRequested` once the pings have been quiet for
// 50 ms, so the host reads the shared data once, after the last change. The app's reloader spaces its calls
// in a burst well inside that, and a lone ping still shows within a tenth of a second.
class WidgetReloadService final : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr Scheduler::Duration quietPeriod{50};

    WidgetReloadService(QDBusConnection bus, QString service, QString path, QString interface,
                        Scheduler& scheduler, QObject* parent = nullptr);
    ~WidgetReloadService() override;

    // Serves the method at the path and takes the name; false (logged) when the name is held elsewhere or
    // there is no bus.
    bool start();
    // How many pings arrived so far.
    int requestCount() const { return m_requests; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

Q_SIGNALS:
    void reloadRequested();

private:
    void requested();

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QString m_interface;
    Scheduler& m_scheduler;
    Cancellable m_pending;
    bool m_registered = false;
    int m_requests = 0;
};

} // namespace kairu
