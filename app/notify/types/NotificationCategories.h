#pragma once

#include "platform/notifications/NotificationRequest.h"

#include <QList>
#include <QString>

namespace kairu {

// An action type: a static `identifier` and a static `actionTitle` (the localised text, resolved once on
// first use and kept). Makes the centre's button with them.
template <typename Action> NotificationAction toNotificationAction(bool destructive = false)
{
    return NotificationAction{Action::identifier(), Action::actionTitle(), destructive};
}

// The five notification categories and their buttons.
namespace AppNotificationCategory {

namespace Idle {
QString identifier();
namespace Actions {
struct StartSessionFromWindowTracker
{
    static QString identifier();
    static const QString& actionTitle();
};
} // namespace Actions
} // namespace Idle

namespace SessionEnding {
QString identifier();
namespace Actions {
struct IncrementFiveMinute
{
    static QString identifier();
    static const QString& actionTitle();
};
} // namespace Actions
} // namespace SessionEnding

namespace Session {
QString identifier();
namespace Actions {
struct StartBreak
{
    static QString identifier();
    static const QString& actionTitle();
};
struct FinishSession
{
    static QString identifier();
    static const QString& actionTitle();
};
struct RepeatSession
{
    static QString identifier();
    static const QString& actionTitle();
};
using IncrementFiveMinute = SessionEnding::Actions::IncrementFiveMinute;
struct AbandonSession
{
    static QString identifier();
    static const QString& actionTitle();
};
} // namespace Actions
} // namespace Session

namespace SessionPause {
QString identifier();
namespace Actions {
struct ContinueSession
{
    static QString identifier();
    static const QString& actionTitle();
};
// Shares its identifier with the session's finish; the category tells them apart.
struct FinishSession
{
    static QString identifier();
    static const QString& actionTitle();
};
} // namespace Actions
} // namespace SessionPause

namespace Rest {
QString identifier();
namespace Actions {
struct StartSession
{
    static QString identifier();
    static const QString& actionTitle();
};
struct FinishRest
{
    static QString identifier();
    static const QString& actionTitle();
};
using IncrementFiveMinute = SessionEnding::Actions::IncrementFiveMinute;
struct AbandonRest
{
    static QString identifier();
    static const QString& actionTitle();
};
} // namespace Actions
} // namespace Rest

// The five categories with their buttons in order; the two abandon buttons are destructive.
QList<NotificationCategory> all();

} // namespace AppNotificationCategory

} // namespace kairu
