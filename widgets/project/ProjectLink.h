#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace kairu {

// The link that starts a focus session in a category: "kairu:///start?categoryId=" and the id as a query
// value. Ids arrive from other devices through sync, so the id is percent-encoded: one holding "&" or "#"
// stays one value instead of adding keys to the app's start command. UUID texts and the break id read the
// same either way. None when the text still gives no valid link; such a link is never opened.
std::optional<QUrl> projectStartLink(const QString& categoryId);

} // namespace kairu
