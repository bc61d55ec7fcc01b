/*
 * Finds the desktop entry behind an X11 window by trying its application ids, then its class
 * names, then its process's executable; the first match wins.
 */
#include "app/guards/WindowApplication.h"

#include <QFileInfo>
#include <unistd.h>

namespace kairu {

std::optional<DesktopEntry> WindowApplication::of(const X11Window& window, const DesktopApplications& applications,
                                                  const ExecutableOf& executableOf)
{
    for (QString id : {window.gtkApplicationId, window.kdeDesktopFile}) {
        // The suffix has 8 characters: "org.example.App.desktop" is looked up as
        // "org.example.App".
        if (id.endsWith(QLatin1String(".desktop")))
            id.chop(8);
        if (id.isEmpty())
            continue;
        if (auto entry = applications.entry(id))
            return entry;
    }
    for (const QString& wmClass : {window.className, window.instanceName})
        if (!wmClass.isEmpty())
            if (auto entry = applications.byStartupWMClass(wmClass))
                return entry;
    // A loop of its own, so that both names are tried as a startup class before either is tried as
    // an id.
    for (const QString& wmClass : {window.className, window.instanceName})
        if (!wmClass.isEmpty())
            if (auto entry = applications.byIdIgnoringCase(wmClass))
                return entry;
    // The last resort; without a process id or an `executableOf` function the window stays without
    // an entry.
    if (window.processId > 0 && executableOf)
        return applications.byExecutable(executableOf(window.processId));
    return std::nullopt;
}

QString WindowApplication::processExecutable(qint64 processId)
{
    if (processId <= 0)
        return {};
    const QString process = QStringLiteral("/proc/%1").arg(processId);
    const QFileInfo info(process);
    // Another user's process is not ours to name, and the kernel would refuse its link anyway.
    if (!info.exists() || info.ownerId() != uint(getuid()))
        return {};
    return QFileInfo(process + QStringLiteral("/exe")).symLinkTarget();
}

} // namespace kairu
