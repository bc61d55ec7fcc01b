#pragma once

#include <QDBusConnection>
#include <QString>

namespace kairu {

// The app's side of the widget host's reload method: one message, sent without starting the host and without
// waiting for an answer, so the caller never waits for the host. A host that is not running simply misses it
// (it reads everything anew when it starts).
class WidgetCenterClient
{
public:
    WidgetCenterClient(QDBusConnection bus, QString service, QString path, QString interface);

    // False when the message could not be sent (no bus); that is logged once.
    bool reloadAllTimelines();

    static QString methodName() { return QStringLiteral("ReloadAllTimelines"); }

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QString m_interface;
    bool m_reportedNoBus = false;
};

} // namespace kairu
