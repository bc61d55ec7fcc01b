#pragma once

#include "app/shell/VersionProvidable.h"

#include <QUrl>
#include <optional>

class QNetworkAccessManager;

namespace kairu {

// The newest release's short version from the update feed: the first short-version element of the feed's
// text. The address is https, or http to this machine; redirects are not followed; the request gives up
// after 60 s and the feed may be at most 1 MiB.
class MacDirectVersionProvider final : public VersionProvidable
{
public:
    struct Feed
    {
        QUrl appcastURL;
        // The namespace prefix of the version element ("<prefix:shortVersionString>"); empty: none.
        QString namespacePrefix;
    };

    static constexpr qint64 maximumFeedBytes = 1024 * 1024;
    static constexpr int timeoutMs = 60'000;

    MacDirectVersionProvider(Feed feed, QNetworkAccessManager& network);

    // The feed the build names ("SUFeedURL", "SUVersionNamespace"), as `feedFrom` reads it.
    static std::optional<Feed> feedFromBundle();
    // The feed at `address`; none when no address is set, or when it is not one the app reads (`feedURL`),
    // which is logged once: update checks are then off and the app goes on.
    static std::optional<Feed> feedFrom(const std::optional<QString>& address,
                                        const QString& namespacePrefix);
    // `text` as a feed address: https, or http to a loopback host; none for anything else.
    static std::optional<QUrl> feedURL(const QString& text);
    // The first version element's text in `feed`, or none.
    static std::optional<QString> versionIn(const QString& feed, const QString& namespacePrefix);

    const QUrl& appcastURL() const { return m_feed.appcastURL; }
    QFuture<VersionResult> getVersion() override;

private:
    Feed m_feed;
    QNetworkAccessManager& m_network;
};

} // namespace kairu
