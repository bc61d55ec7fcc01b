/*
 * Sorts session kinds into focus and break, and gives the focus kinds their label key, emoji and
 * arrow. Pause and rest carry no mood, so the label, emoji and arrow lookups return empty values
 * for them. The label is built on top of the arrow lookup, so a changed arrow shows up in labels
 * too.
 */
#include "app/model/session/SessionTaskType.h"

namespace kairu {

namespace SessionTaskTypes {

const QList<SessionTaskType>& allCases()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QList<SessionTaskType> cases = enumAllCases<SessionTaskType>();
    return cases;
}

const QList<SessionTaskType>& reflectionCases()
{
    static const QList<SessionTaskType> cases{SessionTaskType::endEarly, SessionTaskType::partialFocus,
                                              SessionTaskType::fullFocus};
    return cases;
}

} // namespace SessionTaskTypes

bool isFocusType(SessionTaskType type)
{
    // Works by exclusion: a newly added kind counts as focus until it is ruled out here. Pause is
    // neither focus nor break.
    return type != SessionTaskType::rest && type != SessionTaskType::pause;
}

bool isBreakType(SessionTaskType type)
{
    return type == SessionTaskType::rest;
}

LocalizedKey toLabel(SessionTaskType type, bool withArrow)
{
    const char* key = nullptr;
    switch (type) {
    case SessionTaskType::fullFocus:
        key = "$focused %1";
        break;
    case SessionTaskType::partialFocus:
        key = "$neutral %1";
        break;
    case SessionTaskType::endEarly:
        key = "$distracted %1";
        break;
    case SessionTaskType::pause:
    case SessionTaskType::rest:
        return {};
    }
    // Reached only by kinds that set a key. For fullFocus with the arrow, the key "$focused %1"
    // gets the up arrow as its argument.
    return {QString::fromLatin1(key), {withArrow ? toArrow(type) : QString()}};
}

QString toEmoji(SessionTaskType type)
{
    switch (type) {
    case SessionTaskType::fullFocus:
        return QStringLiteral("\U0001F929");
    case SessionTaskType::partialFocus:
        return QStringLiteral("\U0001F642");
    case SessionTaskType::endEarly:
        return QStringLiteral("\U0001F614");
    case SessionTaskType::pause:
    case SessionTaskType::rest:
        break;
    }
    return {};
}

QString toArrow(SessionTaskType type)
{
    switch (type) {
    case SessionTaskType::fullFocus:
        return QStringLiteral("\u2191");
    case SessionTaskType::partialFocus:
        return QStringLiteral("\u2192");
    case SessionTaskType::endEarly:
        return QStringLiteral("\u2193");
    case SessionTaskType::pause:
    case SessionTaskType::rest:
        break;
    }
    return {};
}

} // namespace kairu
