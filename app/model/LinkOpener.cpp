#include "app/model/LinkOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace kairu {

Q_LOGGING_CATEGORY(lcLinkOpener, "kairu.link")

namespace {

// Schemes that run code or reach local files: never opened, even for a caller that names one.
bool isNeverOpened(const QString& scheme)
{
    static const QStringList never{QStringLiteral("javascript"), QStringLiteral("vbscript"),
                                   QStringLiteral("file"), QStringLiteral("data")};
    return never.contains(scheme, Qt::CaseInsensitive);
}

bool isAllowedScheme(const QString& scheme, const QString& allowedScheme)
{
    static const QStringList always{QStringLiteral("http"), QStringLiteral("https"),
                                    QStringLiteral("mailto")};
    if (isNeverOpened(scheme))
        return false;
    return always.contains(scheme, Qt::CaseInsensitive) ||
           (!allowedScheme.isEmpty() && scheme.compare(allowedScheme, Qt::CaseInsensitive) == 0);
}

// The scheme a text starts with, for the log: links carry tokens and addresses, the scheme never does.
QString schemeForLog(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const auto match = scheme.match(text);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(none)");
}

// A mail link must not make the mail program attach a file of the user's to a message someone else wrote.
QUrl withoutAttachments(QUrl url)
{
    const QUrlQuery query(url);
    const auto decoded = query.queryItems(QUrl::FullyDecoded);
    const auto encoded = query.queryItems(QUrl::FullyEncoded);
    QUrlQuery kept;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QString key = decoded.at(i).first;
        if (key.compare(u"attach", Qt::CaseInsensitive) == 0 ||
            key.compare(u"attachment", Qt::CaseInsensitive) == 0)
            continue;
        kept.addQueryItem(encoded.at(i).first, encoded.at(i).second);
    }
    if (kept.isEmpty())
        url.setQuery(QString());
    else
        url.setQuery(kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

} // namespace

void openURL(const QString& text, const QString& allowedScheme)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        qCDebug(lcLinkOpener).noquote()
            << QString(u"A link with the scheme " + schemeForLog(text) + u" is not a valid URL");
        return;
    }
    // Links come from notes, servers and other apps: a file or script link must not run from a click.
    if (!isAllowedScheme(url.scheme(), allowedScheme)) {
        qCDebug(lcLinkOpener).noquote() << QString(u"Not opening a link with the scheme " + url.scheme());
        return;
    }
    if (url.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0 && url.hasQuery())
        QDesktopServices::openUrl(withoutAttachments(url));
    else
        QDesktopServices::openUrl(url);
}

} // namespace kairu
