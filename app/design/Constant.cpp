/*
 * Turns build settings into links that are either usable or empty. The public readers differ only
 * in the schemes they allow and in whether a host is required; one shared check does the rest.
 */
#include "app/design/Constant.h"

#include "Environment/ProcessEnvironment.h"

#include <QLoggingCategory>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcConstant, "kairu.design")

// The setting as a URL when it is one of the accepted schemes; otherwise empty, with a warning naming the
// setting (a build mistake, not the user's).
QUrl linkFromSetting(const std::optional<QString>& text, const char* key, const QStringList& schemes,
                     bool needsHost)
{
    // A setting that is absent is normal and gives an empty link without a warning.
    if (!text)
        return {};
    // Strict parsing makes malformed text invalid instead of quietly repairing it.
    const QUrl url(*text, QUrl::StrictMode);
    // QUrl lower-cases the scheme, so "HTTPS" matches too. A mailto link has no host, so its path
    // must hold an "@": "mailto:team" is refused, as is "https:chat", which has no host.
    const bool accepted = url.isValid() && schemes.contains(url.scheme()) &&
                          (needsHost ? !url.host().isEmpty() : url.path().contains(u'@'));
    if (!accepted) {
        qCWarning(lcConstant) << "The build setting" << key << "is not a" << schemes.join(u'/')
                              << "link; the link is left out";
        return {};
    }
    return url;
}

} // namespace

QUrl communityLinkFromSetting(const std::optional<QString>& text)
{
    return linkFromSetting(text, "TL_WEB_URL", {QStringLiteral("https"), QStringLiteral("http")}, true);
}

QUrl supportMailLinkFromSetting(const std::optional<QString>& text)
{
    return linkFromSetting(text, "MAIL_TO_URL", {QStringLiteral("mailto")}, false);
}

QUrl webLinkFromSetting(const std::optional<QString>& text, const char* key)
{
    return linkFromSetting(text, key, {QStringLiteral("https"), QStringLiteral("http")}, true);
}

const QUrl& CONSTANT::TL_WEB_URL()
{
    // Read once, on the first call, so a bad setting is warned about here only once.
    static const QUrl url = communityLinkFromSetting(ProcessEnv::infoValue(QStringLiteral("TL_WEB_URL")));
    return url;
}

const QUrl& mailToURL()
{
    static const QUrl url = supportMailLinkFromSetting(ProcessEnv::infoValue(QStringLiteral("MAIL_TO_URL")));
    return url;
}

} // namespace kairu
