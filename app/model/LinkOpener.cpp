#include "app/model/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace kairu {

Q_LOGGING_CATEGORY(lcLinkOpener, "kairu.link")

namespace {

bool isAllowedScheme(const QString& scheme, const QString& allowedScheme)
{
    static const QStringList always{QStringLiteral("http"), QStringLiteral("https"),
                                    QStringLiteral("mailto")};
    return always.contains(scheme, Qt::CaseInsensitive) ||
           (!allowedScheme.isEmpty() && scheme.compare(allowedScheme, Qt::CaseInsensitive) == 0);
}

} // namespace

void openURL(const QString& text, const QString& allowedScheme)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        qCDebug(lcLinkOpener).noquote() << QString(text + u" is not a valid URL");
        return;
    }
    // Links come from notes, servers and other apps: a file or script link must not run from a click.
    if (!isAllowedScheme(url.scheme(), allowedScheme)) {
        qCDebug(lcLinkOpener).noquote() << QString(u"Not opening a link with the scheme " + url.scheme());
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace kairu
