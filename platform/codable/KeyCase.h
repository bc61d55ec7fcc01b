#pragma once

#include <QString>

namespace kairu::json {

// Field names: camel case inside, snake case on the wire. The two are inverse only for names that start
// lower-case and have no run of capitals ("StartSession" comes back as "startSession").
QString toSnakeCase(QStringView name);
QString fromSnakeCase(QStringView key);

} // namespace kairu::json
