#include "app/notify/types/LocalNotificationType.h"

namespace kairu {

QString localNotificationType::id() const
{
    switch (m_kind) {
    case Kind::session:
        return QStringLiteral("com.kairuhq.notification_session");
    case Kind::sessionEndingSoon:
        return QStringLiteral("com.kairuhq.notification_session_ending_soon");
    case Kind::sessionEnded:
        return QStringLiteral("com.kairuhq.notification_session_ended");
    case Kind::sessionPaused:
        return QStringLiteral("com.kairuhq.notification_session_pauses");
    case Kind::rest:
        return QStringLiteral("com.kairuhq.notification_rests");
    case Kind::restEndingSoon:
        return QStringLiteral("com.kairuhq.notification_rest_ending_soon");
    case Kind::restEnded:
        return QStringLiteral("com.kairuhq.notification_rest_ended");
    case Kind::appBlock:
        return QStringLiteral("com.kairuhq.notification_app_block");
    }
    return {};
}

} // namespace kairu
