/*
 * Picks the proxy settings to use from the desktop's name, then from what is available, and falls
 * back to an object that only carries a reason.
 */
#include "platform/webfilter/DesktopProxySettings.h"

#include "platform/webfilter/GnomeProxySettings.h"
#include "platform/webfilter/KdeProxySettings.h"

namespace kairu {

std::unique_ptr<DesktopProxySettings> DesktopProxySettings::forDesktop(const QString& currentDesktop,
                                                                       QDBusConnection bus)
{
    // Whole entries are compared, ignoring case: "ubuntu:GNOME" becomes UBUNTU and GNOME, so KDE
    // is not found.
    const QStringList desktops = currentDesktop.toUpper().split(u':', Qt::SkipEmptyParts);
    if (desktops.contains(u"KDE"))
        return std::make_unique<KdeProxySettings>(std::move(bus));
    auto gnome = std::make_unique<GnomeProxySettings>();
    if (gnome->unavailableReason().isEmpty())
        return gnome;
    return std::make_unique<NullProxySettings>(
        QStringLiteral("This desktop has no proxy settings Kairu can set (it knows GNOME's and KDE's)."));
}

} // namespace kairu
