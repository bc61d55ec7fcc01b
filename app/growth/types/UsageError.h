#pragma once

#include <QString>

namespace kairu::UsageInstrumentation {

// Why the usage sink sends a user property without its values.
enum class UsageError { failedPropertyCast };

QString localizedDescription(UsageError error);

} // namespace kairu::UsageInstrumentation
