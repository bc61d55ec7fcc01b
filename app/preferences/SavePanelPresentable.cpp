#include "app/preferences/SavePanelPresentable.h"

#include <QFileInfo>
#include <QUrl>

namespace kairu {

SavePanelAnswer chosenSaveLocation(const QUrl& url)
{
    // Another computer's file (a host in the address) or a folder would be written somewhere the user did
    // not mean.
    const bool onThisComputer =
        url.isValid() && url.isLocalFile() && (url.host().isEmpty() || url.host() == u"localhost");
    QUrl local = url;
    local.setHost(QString());
    const QString path = onThisComputer ? local.toLocalFile() : QString();
    if (path.isEmpty() || !QFileInfo(path).isAbsolute() || path.endsWith(u'/'))
        return tl::make_unexpected(
            QStringLiteral("The chosen place is not a file on this computer, so nothing was written."));
    return path;
}

} // namespace kairu
