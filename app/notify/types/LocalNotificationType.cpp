/*
 * Describes each kind of local notification: its identifier, texts, category and sound, chosen by
 * switches over the kind. The factories with arguments store their payload in three generic
 * strings, which title and body read back; the timer kinds carry none and get their task, project
 * and seconds as arguments to body. Category identifiers come from AppNotificationCategory, which
 * ties a notification to its buttons. The switches have no default branch, so a compiler can warn
 * about an unhandled new kind, and the return after each covers values outside the enum.
 */
#include "app/notify/types/LocalNotificationType.h"

#include "app/model/Localization.h"
#include "app/notify/types/NotificationCategories.h"

namespace kairu {

namespace {

// The dash stands for "no intention". sessionLabel turns an empty intention into it, so an empty
// text and a stored dash take the same path.
const QString kNoIntention = QStringLiteral("\u2014");

// Returns text because the callers pass it as a string argument, even for keys spelled with %lld.
// 119 seconds gives "1".
QString minutes(qint64 seconds)
{
    return QString::number(seconds / 60); // whole minutes, truncated toward zero
}

} // namespace

// The other two strings stay empty, so two appBlock values are equal exactly when their app names
// are.
localNotificationType localNotificationType::appBlock(QString appName)
{
    localNotificationType type(Kind::appBlock);
    type.m_first = std::move(appName);
    return type;
}

localNotificationType localNotificationType::windowTracker(QString intention, QString projectName,
                                                           QString keyword)
{
    localNotificationType type(Kind::windowTracker);
    type.m_first = std::move(intention);
    type.m_second = std::move(projectName);
    type.m_third = std::move(keyword);
    return type;
}

// Built once on first use and shared by reference. The kinds with a payload are left out because
// they have no fixed value to list.
const QList<localNotificationType>& localNotificationType::timerNotifications()
{
    static const QList<localNotificationType> kinds{
        session(), sessionEndingSoon(), sessionEnded(), sessionPaused(),
        rest(),    restEndingSoon(),    restEnded()};
    return kinds;
}

// Depends on the kind alone: two appBlock values for different apps compare unequal but have the
// same identifier. The spellings are fixed strings and do not follow the enum names exactly, as
// "session_pauses" and "rests" show, so do not derive them from the names.
QString localNotificationType::id() const
{
    switch (m_kind) {
    case Kind::appBlock:
        return QStringLiteral("com.kairuhq.app_block");
    case Kind::windowTracker:
        return QStringLiteral("com.kairuhq.window_tracker");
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
    }
    return {};
}

QString localNotificationType::title() const
{
    switch (m_kind) {
    case Kind::appBlock:
        return localizedString(QStringLiteral("$app_blocked"));
    case Kind::windowTracker:
        return localized(QStringLiteral("$start_now %@"), sessionLabel(m_first, m_second));
    // Kind::session announces that a session has ended, whereas Kind::sessionEnded reports that it
    // has run too long. The same split holds for rest and restEnded, though those two share a
    // title and differ only in the body.
    case Kind::session:
        return localizedString(QStringLiteral("$session_ended"));
    case Kind::sessionEndingSoon:
        return localizedString(QStringLiteral("$session_ending_soon"));
    case Kind::sessionEnded:
        return localizedString(QStringLiteral("$session_went_too_long"));
    case Kind::sessionPaused:
        return localizedString(QStringLiteral("$pause_went_too_long"));
    case Kind::rest:
    case Kind::restEnded:
        return localizedString(QStringLiteral("$break_ended"));
    case Kind::restEndingSoon:
        return localizedString(QStringLiteral("$break_ending_soon"));
    }
    return {};
}

// The payload kinds ignore all the arguments and use their stored strings. Of the timer kinds,
// only session uses projectName.
QString localNotificationType::body(const QString& taskName, const QString& projectName,
                                    qint64 secondInterval, qint64 relativeSecondElapsed) const
{
    switch (m_kind) {
    case Kind::appBlock:
        return localized(QStringLiteral("$application_blocked_by_kairu %@"), m_first);
    case Kind::windowTracker:
        return localized(QStringLiteral("$keyword_matches %@"), m_third);
    case Kind::session:
        return localized(QStringLiteral("$session_ended_details %@"), sessionLabel(taskName, projectName));
    case Kind::sessionEndingSoon:
        return localizedString(QStringLiteral("$session_ending_soon_subtitle"));
    case Kind::sessionEnded:
        // The seconds are added before the division, so no partial minute is lost twice: 90 and 90
        // give 180 seconds and "3", where truncating each first would give 2. With 1500 and 300
        // the text says 30.
        return localized(QStringLiteral("$session_went_too_long %@ %lld"), taskName,
                         minutes(secondInterval + relativeSecondElapsed));
    case Kind::sessionPaused:
        // Only secondInterval counts here; relativeSecondElapsed is not added as it is for the
        // overrun kinds.
        return localized(QStringLiteral("$pause_went_too_long %@ %lld"), taskName, minutes(secondInterval));
    case Kind::rest:
        return localizedString(QStringLiteral("$break_ended_details"));
    case Kind::restEndingSoon:
        return localizedString(QStringLiteral("$break_ending_soon_subtitle"));
    case Kind::restEnded:
        return localized(QStringLiteral("$break_went_too_long %lld"),
                         minutes(secondInterval + relativeSecondElapsed));
    }
    return {};
}

// Kinds that share a category show the same buttons: session and sessionEnded, rest and restEnded,
// and both ending-soon kinds.
std::optional<QString> localNotificationType::category() const
{
    using namespace AppNotificationCategory;
    switch (m_kind) {
    case Kind::appBlock:
        return std::nullopt;
    case Kind::windowTracker:
        return Idle::identifier();
    case Kind::session:
    case Kind::sessionEnded:
        return Session::identifier();
    case Kind::sessionEndingSoon:
    case Kind::restEndingSoon:
        return SessionEnding::identifier();
    case Kind::sessionPaused:
        return SessionPause::identifier();
    case Kind::rest:
    case Kind::restEnded:
        return Rest::identifier();
    }
    return std::nullopt;
}

std::optional<QString> localNotificationType::sound() const
{
    switch (m_kind) {
    case Kind::appBlock:
    case Kind::windowTracker:
        return std::nullopt;
    case Kind::session:
        return QStringLiteral("eventually.wav");
    case Kind::sessionEndingSoon:
    case Kind::restEndingSoon:
        return QStringLiteral("ending-soon.wav");
    case Kind::sessionEnded:
    case Kind::sessionPaused:
    case Kind::rest:
    case Kind::restEnded:
        return QStringLiteral("confident.wav");
    }
    return std::nullopt;
}

// With project "Work", the intention " Draft " gives "Work: Draft", while an empty one or " — "
// gives "Work". Trimming comes before the comparison so that a dash with spaces around it still
// counts as no intention.
QString sessionLabel(const QString& intention, const QString& projectName)
{
    const QString trimmed = (intention.isEmpty() ? kNoIntention : intention).trimmed();
    if (trimmed == kNoIntention)
        return projectName;
    return projectName + QStringLiteral(": ") + trimmed;
}

} // namespace kairu
