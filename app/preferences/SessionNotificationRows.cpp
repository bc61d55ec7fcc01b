/*
 * Supplies the fixed tables behind the notification page's rows and the test for whether a
 * dependent row is visible. A table entry joins two member pointers into UserSettingOptional, a
 * switch and its duration, with two text keys, so code that walks a table can read either field of
 * any record without naming it.
 */
#include "app/preferences/SessionNotificationRows.h"

namespace kairu {

const QList<PresenceRendererStruct>& SessionNotificationRows::presenceRenderers()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QList<PresenceRendererStruct> pairs{
        {&UserSettingOptional::enableSessionPresence, &UserSettingOptional::sessionPresenceDuration,
         QStringLiteral("$enable_session_presence"), QStringLiteral("$duration")}};
    return pairs;
}

const QList<PresenceRendererStruct>& SessionNotificationRows::overflowRenderers()
{
    static const QList<PresenceRendererStruct> pairs{
        {&UserSettingOptional::enableSessionEndOverflow, &UserSettingOptional::sessionEndOverflowDuration,
         QStringLiteral("$enable_session_end_overflow"), QStringLiteral("$duration")},
        {&UserSettingOptional::enableSessionPauseOverflow, &UserSettingOptional::sessionPauseOverflowDuration,
         QStringLiteral("$enable_session_pause_overflow"), QStringLiteral("$duration")},
        {&UserSettingOptional::enableBreakEndOverflow, &UserSettingOptional::breakEndOverflowDuration,
         QStringLiteral("$enable_break_end_overflow"), QStringLiteral("$duration")}};
    return pairs;
}

const QList<qint64>& SessionNotificationRows::endingSoonChoices()
{
    static const QList<qint64> choices{1, 2, 3, 4, 5};
    return choices;
}

bool SessionNotificationRows::showsDependentRows(const UserSettingOptional& overrides,
                                                 UserSettingKeyPath<bool> enableKeyPath)
{
    // An unset switch counts as off here: a profile that merely inherits true gives false, as does
    // one that stores false.
    return (overrides.*enableKeyPath).value_or(false);
}

} // namespace kairu
