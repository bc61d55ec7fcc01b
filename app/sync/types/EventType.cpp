/*
 * Maps object kinds to their texts and back; fromText() searches the names that of() gives, so
 * each name is spelled in one place.
 */
#include "app/sync/types/EventType.h"

namespace kairu {

ObjectEnum ObjectEnum::of(Kind kind)
{
    switch (kind) {
    case Kind::SESSION:
        return ObjectEnum(kind, QStringLiteral("SESSION"));
    case Kind::SESSION_STATUS:
        return ObjectEnum(kind, QStringLiteral("SESSION_STATUS"));
    case Kind::PROJECT:
        return ObjectEnum(kind, QStringLiteral("PROJECT"));
    case Kind::PROFILE:
        return ObjectEnum(kind, QStringLiteral("PROFILE"));
    case Kind::SETTING:
        return ObjectEnum(kind, QStringLiteral("SETTING"));
    case Kind::UNKNOWN:
        break;
    }
    return ObjectEnum(Kind::UNKNOWN, QStringLiteral("UNKNOWN"));
}

ObjectEnum ObjectEnum::fromText(const QString& text)
{
    // A new kind must be listed here as well, or its text reads as UNKNOWN.
    for (Kind kind : {Kind::SESSION, Kind::SESSION_STATUS, Kind::PROJECT, Kind::PROFILE, Kind::SETTING}) {
        ObjectEnum named = of(kind);
        if (named.m_text == text)
            return named;
    }
    // Matching is case-sensitive: "session" gives UNKNOWN carrying "session". The text "UNKNOWN"
    // also lands here and equals of(Kind::UNKNOWN).
    return ObjectEnum(Kind::UNKNOWN, text);
}

} // namespace kairu
