#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

namespace kairu {

// The hex text ("#0694a2") of a named palette colour ("teal500"): ten families in ten weights. Nothing for
// any other name.
std::optional<QString> settingColorHex(QStringView name);
// All 100 names with their hex texts.
const QHash<QString, QString>& settingColorHexByName();

} // namespace kairu
