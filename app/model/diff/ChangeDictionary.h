#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace kairu {

// The changed properties of a record by their snake-case JSON key. A present value is the new value (JSON
// null for an unset optional); an absent one removes the key.
using ChangeDictionary = QHash<QString, std::optional<QJsonValue>>;

// The text under "id", when there is one.
std::optional<QString> id(const ChangeDictionary& changes);

// The text without `prefix` when it starts with it (once), else unchanged.
QString trimmingPrefix(const QString& text, const QString& prefix);

// `base` with the changes laid over it; objects on both sides merge member by member.
QJsonObject merge(const QJsonObject& base, const ChangeDictionary& changes);

} // namespace kairu
