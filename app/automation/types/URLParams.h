#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace kairu {

// The query of `url` as names to values, both percent-decoded; a "+" stays a "+". A later item of a name
// replaces an earlier one, and a name without "=" removes it again. No query gives no entries.
QHash<QString, QString> urlParams(const QUrl& url);

// The decoded name of one encoded query item ("x%2Dsuccess=…" → "x-success").
QString queryItemName(QStringView encodedItem);

} // namespace kairu
