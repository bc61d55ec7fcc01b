#pragma once

#include <QString>
#include <QStringList>

namespace kairu {

// A list of texts kept as one comma-joined text. A value that itself holds a comma comes back as two.
namespace StringArraySerializer {

QString serialize(const QStringList& values);
// Parts are trimmed; empty parts are dropped.
QStringList deserialize(const QString& text);

} // namespace StringArraySerializer

} // namespace kairu
