#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

// The page at `path` on the product's website `website` (the build's "WEBSITE_URL"), query and fragment
// dropped; none when the build names no https website.
std::optional<QUrl> websitePageUrl(const QString& website, const QString& path);

} // namespace kairu
