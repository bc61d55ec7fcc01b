/*
 * Defines the identifiers and button titles of the notification categories and assembles them into
 * the list that all returns. Categories and actions get their identifiers from two helpers with
 * different prefixes. A macro writes the identifier and title pair for the actions whose title is
 * a plain key; the five-minute extension is written by hand because its title takes an argument.
 * LocalNotificationType's category method returns the same category identifiers, and that match
 * links a notification to its buttons.
 */
#include "app/notify/types/NotificationCategories.h"

#include "app/model/Localization.h"

namespace kairu::AppNotificationCategory {

namespace {

// The extra "category." segment keeps categories apart from actions, so the two could use the same
// short name without clashing.
QString categoryId(const char* name)
{
    return QStringLiteral("com.quorvel.kairu.notification.category.") + QLatin1StringView(name);
}

// The result depends only on the short name, so two action types given the same name have equal
// identifiers.
QString actionId(const char* name)
{
    return QStringLiteral("com.quorvel.kairu.notification.") + QLatin1StringView(name);
}

} // namespace

// Each title is looked up once, on first use, and kept for the life of the process.
#define KAIRU_NOTIFICATION_ACTION(Type, name, key)                                                           \
    QString Type::identifier()                                                                               \
    {                                                                                                        \
        return actionId(name);                                                                               \
    }                                                                                                        \
    const QString& Type::actionTitle()                                                                       \
    {                                                                                                        \
        static const QString title = localizedString(QStringLiteral(key));                                   \
        return title;                                                                                        \
    }

// This identifier and the four after it are used both by all and by the notification kinds. Both
// sides call these functions, so a change here reaches both.
QString Idle::identifier()
{
    return categoryId("idle");
}
QString Session::identifier()
{
    return categoryId("session");
}
QString SessionEnding::identifier()
{
    return categoryId("ending_soon");
}
QString SessionPause::identifier()
{
    return categoryId("session_pause");
}
QString Rest::identifier()
{
    return categoryId("rest");
}

// A macro is used because QStringLiteral needs the key as a literal, and each type needs its own
// static title. This action and Rest's StartSession share the "$start_session" title but have
// different identifiers, so they can be told apart. The FinishSession actions of Session and
// SessionPause share "finish_session", so the identifier alone does not tell which category was
// answered.
KAIRU_NOTIFICATION_ACTION(Idle::Actions::StartSessionFromWindowTracker, "start_session_window_tracker",
                          "$start_session")
KAIRU_NOTIFICATION_ACTION(Session::Actions::StartBreak, "start_rest", "$take_a_break")
KAIRU_NOTIFICATION_ACTION(Session::Actions::FinishSession, "finish_session", "$finish_session")
KAIRU_NOTIFICATION_ACTION(Session::Actions::RepeatSession, "repeat_session", "$repeat_session")
KAIRU_NOTIFICATION_ACTION(Session::Actions::AbandonSession, "abandon_session", "$abandon_session")
KAIRU_NOTIFICATION_ACTION(SessionPause::Actions::ContinueSession, "continue_session", "$unpause_session")
KAIRU_NOTIFICATION_ACTION(SessionPause::Actions::FinishSession, "finish_session", "$finish_session")
KAIRU_NOTIFICATION_ACTION(Rest::Actions::StartSession, "start_session", "$start_session")
KAIRU_NOTIFICATION_ACTION(Rest::Actions::FinishRest, "finish_rest", "$finish_break")
KAIRU_NOTIFICATION_ACTION(Rest::Actions::AbandonRest, "abandon_rest", "$abandon_break")

#undef KAIRU_NOTIFICATION_ACTION

QString SessionEnding::Actions::IncrementFiveMinute::identifier()
{
    return actionId("increment_five_minute");
}

const QString& SessionEnding::Actions::IncrementFiveMinute::actionTitle()
{
    // The key has a placeholder, so it goes through localized with the number as text instead of
    // the macro's plain lookup. The 5 must agree with the "five" in the identifier and with
    // whatever handles the action.
    static const QString title = localized(QStringLiteral("$extend_minute %lld"), QString::number(5));
    return title;
}

// Builds a new list on each call, though the titles inside come from the cached strings. Each
// category that a notification kind can name has an entry here; a new one needs an entry too, or
// its notifications would refer to a category this list does not describe.
QList<NotificationCategory> all()
{
    // Names the bare true passed below. Only the two abandon actions pass it; the rest use the
    // default of toNotificationAction.
    constexpr bool destructive = true;
    return {
        {Idle::identifier(), {toNotificationAction<Idle::Actions::StartSessionFromWindowTracker>()}},
        {Session::identifier(),
         {toNotificationAction<Session::Actions::StartBreak>(),
          toNotificationAction<Session::Actions::FinishSession>(),
          toNotificationAction<Session::Actions::RepeatSession>(),
          toNotificationAction<Session::Actions::IncrementFiveMinute>(),
          toNotificationAction<Session::Actions::AbandonSession>(destructive)}},
        {SessionEnding::identifier(), {toNotificationAction<SessionEnding::Actions::IncrementFiveMinute>()}},
        {SessionPause::identifier(),
         {toNotificationAction<SessionPause::Actions::ContinueSession>(),
          toNotificationAction<SessionPause::Actions::FinishSession>()}},
        {Rest::identifier(),
         {toNotificationAction<Rest::Actions::StartSession>(),
          toNotificationAction<Rest::Actions::FinishRest>(),
          toNotificationAction<Rest::Actions::IncrementFiveMinute>(),
          toNotificationAction<Rest::Actions::AbandonRest>(destructive)}},
    };
}

} // namespace kairu::AppNotificationCategory
