#pragma once

#include "platform/webfilter/DesktopProxySettings.h"

namespace kairu {

// KDE's proxy settings: the "Proxy Settings" group of kioslaverc in the user's configuration folder
// ("ProxyType", 2 for a PAC file, and "Proxy Config Script"), then KIO's notice on the session bus that its
// configuration changed. Every other line of the file is kept as it stands; the file is replaced atomically.
class KdeProxySettings final : public DesktopProxySettings
{
public:
    static constexpr const char* typeKey = "ProxyType";
    static constexpr const char* scriptKey = "Proxy Config Script";

    // `configFile` empty: kioslaverc in the user's configuration folder.
    KdeProxySettings(QDBusConnection bus, QString configFile = {});

    QString name() const override { return QStringLiteral("kde"); }
    QString unavailableReason() const override;
    std::optional<Values> read() const override;
    bool write(const Values& values) override;
    Values pointingAt(const QUrl& pac) const override;
    bool setsNoProxy(const Values& values) const override;

private:
    QDBusConnection m_bus;
    QString m_file;
};

} // namespace kairu
