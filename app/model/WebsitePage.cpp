/*
 * Builds a page address from the website's scheme and host, or gives nothing when the website does
 * not qualify.
 */
#include "app/model/WebsitePage.h"

namespace kairu {

std::optional<QUrl> websitePageUrl(const QString& website, const QString& path)
{
    QUrl url(website);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace kairu
