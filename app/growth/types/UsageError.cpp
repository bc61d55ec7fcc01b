/*
 * Gives the English text of a usage error; a value outside the enum yields a null string.
 */
#include "app/growth/types/UsageError.h"

namespace kairu::UsageInstrumentation {

QString localizedDescription(UsageError error)
{
    switch (error) {
    case UsageError::failedPropertyCast:
        return QStringLiteral("The dictionary cannot be cast to usage property values.");
    }
    return {};
}

} // namespace kairu::UsageInstrumentation
