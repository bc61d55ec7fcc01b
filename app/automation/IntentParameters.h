#pragma once

#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <tl/expected.hpp>

namespace kairu {

// The text parameters of an intent by key, from a caller's dictionary whose keys must be among `keys` and
// whose values must be texts; otherwise the reason, and nothing runs.
tl::expected<QHash<QString, QString>, QString> textParameters(const QVariantMap& arguments,
                                                              const QStringList& keys);

} // namespace kairu
