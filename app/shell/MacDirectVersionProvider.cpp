/*
 * Fetches the update feed and searches its text for the version element. The feed's address is
 * checked when the Feed is built through feedFrom, so getVersion uses it as given. The request
 * runs asynchronously: getVersion returns a future at once, and the reply's finished handler
 * settles it with a version or an error. Size is checked both during the download and when the
 * body is read.
 */
#include "app/shell/MacDirectVersionProvider.h"

#include "Environment/ProcessEnvironment.h"
#include "platform/network/TrustedAddress.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QRegularExpression>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "kairu.update")

VersionError feedTooLarge()
{
    return VersionError::requestFailed(QStringLiteral("The update feed is larger than %1 bytes")
                                           .arg(MacDirectVersionProvider::maximumFeedBytes));
}
} // namespace

MacDirectVersionProvider::MacDirectVersionProvider(Feed feed, QNetworkAccessManager& network)
    : m_feed(std::move(feed)), m_network(network)
{
}

std::optional<QUrl> MacDirectVersionProvider::feedURL(const QString& text)
{
    // StrictMode keeps Qt from repairing malformed text, as its tolerant default would.
    const QUrl url(text, QUrl::StrictMode);
    // Plain http only where nobody between could change the answer.
    if (isSecureOrLoopback(url))
        return url;
    return std::nullopt;
}

std::optional<MacDirectVersionProvider::Feed> MacDirectVersionProvider::feedFromBundle()
{
    return feedFrom(ProcessEnv::infoValue(QStringLiteral("SUFeedURL")),
                    ProcessEnv::infoValue(QStringLiteral("SUVersionNamespace")).value_or(QString()));
}

std::optional<MacDirectVersionProvider::Feed>
MacDirectVersionProvider::feedFrom(const std::optional<QString>& address, const QString& namespacePrefix)
{
    // An address that is not set is no mistake, so nothing is logged for it.
    if (!address)
        return std::nullopt;
    const auto url = feedURL(*address);
    if (!url) {
        // A wrong build setting costs the update check, never the timer.
        qCWarning(lcUpdate)
            << "The update feed's address is not https or http to this machine: update checks "
               "are off";
        return std::nullopt;
    }
    return Feed{*url, namespacePrefix};
}

std::optional<QString> MacDirectVersionProvider::versionIn(const QString& feed,
                                                           const QString& namespacePrefix)
{
    // Escaped so that characters of the prefix match literally and not as pattern syntax.
    const QString element = QRegularExpression::escape(
        (namespacePrefix.isEmpty() ? QString() : namespacePrefix + QLatin1Char(':')) +
        QStringLiteral("shortVersionString"));
    // The lazy group ends at the first closing tag: with the prefix "ns",
    // "<ns:shortVersionString>1.4.2</ns:shortVersionString>" gives "1.4.2". An opening tag with
    // attributes does not match, and neither does a text that spans lines, since the dot stops at
    // a newline.
    const QRegularExpression expression(QLatin1Char('<') + element + QStringLiteral(">(.*?)<\\/") + element +
                                        QLatin1Char('>'));
    const QRegularExpressionMatch match = expression.match(feed);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QFuture<VersionResult> MacDirectVersionProvider::getVersion()
{
    // Shared with the finished handler, which outlives this call. Should the reply go away without
    // finishing, the last reference goes with it and QPromise cancels the future.
    auto promise = std::make_shared<QPromise<VersionResult>>();
    promise->start();
    QNetworkRequest request(m_feed.appcastURL);
    // A redirect could lead anywhere, plain http included; it counts as a reply that is no success.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = m_network.get(request);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge](qint64 received, qint64 total) {
                         // The total is -1 while the size is unknown, so the received count is
                         // tested as well. The flag must be set before abort(), which itself leads
                         // to finished, where the flag selects the size error over a plain
                         // cancellation.
                         if (received > maximumFeedBytes || total > maximumFeedBytes) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    // Copied so that the handler does not need this provider to be alive when the reply arrives.
    const QString prefix = m_feed.namespacePrefix;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise, tooLarge, prefix] {
        // Deferred, because the reply is still emitting its signal and is read further down.
        reply->deleteLater();
        const auto answer = [&promise](VersionResult result) {
            promise->addResult(std::move(result));
            promise->finish();
        };
        if (*tooLarge) {
            answer(tl::unexpected(feedTooLarge()));
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status no HTTP answer came, for instance when the connection was refused.
        if (!status.isValid()) {
            answer(tl::unexpected(
                reply->error() != QNetworkReply::NoError
                    ? VersionError::requestFailed(reply->errorString())
                    : VersionError::invalidResponse(QStringLiteral("MacDirectVersionProvider"))));
            return;
        }
        // A redirect such as 302 ends here, as does a 404.
        if (status.toInt() < 200 || status.toInt() > 299) {
            answer(tl::unexpected(VersionError::invalidResponse(QStringLiteral("MacDirectVersionProvider"))));
            return;
        }
        // The extra byte tells a feed of exactly 1048576 bytes, which is accepted, from a larger
        // one.
        const QByteArray body = reply->read(maximumFeedBytes + 1);
        if (body.size() > maximumFeedBytes) {
            answer(tl::unexpected(feedTooLarge()));
            return;
        }
        // Invalid bytes become replacement characters, as the feed's text is only searched.
        const auto version = versionIn(QString::fromUtf8(body), prefix);
        answer(version ? VersionResult(*version) : tl::unexpected(VersionError::parsingFailed()));
    });
    return promise->future();
}

} // namespace kairu
