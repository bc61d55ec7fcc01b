/*
 * Gives each activity type the app publishes its fixed identifier text.
 */
#include "app/automation/types/UserActivity.h"

namespace kairu {

QString toString(UserActivityType type)
{
    switch (type) {
    case UserActivityType::Pagination:
        return QStringLiteral("com.quorvel.kairu.pagination");
    }
    Q_UNREACHABLE();
}

} // namespace kairu
