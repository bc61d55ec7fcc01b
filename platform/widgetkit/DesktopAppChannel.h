#pragma once

#include "platform/widgetkit/AppChannel.h"

#include <QDBusConnection>
#include <QString>
#include <chrono>

namespace kairu {

// Where the app is reached: its program (run with a link as its one argument, the running instance takes the
// link over its single-instance channel), its scheme, and its intents interface on the bus.
struct AppChannelTarget
{
    QString urlScheme;
    QString program;
    QString service;
    QString path;
    QString interface;
};

// The app reached on the desktop: links through a detached start of its program, intents through its
// `PerformIntent` method, the bus starting the app when it does not run.
class DesktopAppChannel final : public AppChannel
{
public:
    static constexpr std::chrono::milliseconds replyTimeout{10'000};

    DesktopAppChannel(AppChannelTarget target, QDBusConnection bus);

    bool openURL(const QUrl& url) override;
    QFuture<bool> performIntent(const QString& typeName) override;

private:
    AppChannelTarget m_target;
    QDBusConnection m_bus;
};

} // namespace kairu
