#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

// The page at `path` of the product's website: only an https address with a host counts as the site, and
// whatever path, query or fragment it carried is replaced.
std::optional<QUrl> websitePageUrl(const QString& website, const QString& path);

} // namespace kairu
