/*
 * Translates status kinds to their texts and back, with `textOf()` as the single source for both
 * directions.
 */
#include "app/engine/types/SessionStatusType.h"

namespace kairu {

namespace {

QString textOf(SessionStatusType::Kind kind)
{
    using Kind = SessionStatusType::Kind;
    switch (kind) {
    case Kind::StartSession:
        return QStringLiteral("SESSION");
    case Kind::StartRest:
        return QStringLiteral("REST");
    case Kind::EndTimer:
        return QStringLiteral("ENDED");
    case Kind::PauseSession:
        return QStringLiteral("PAUSE_SESSION");
    }
    return {};
}

} // namespace

QString SessionStatusType::stringifiedType() const
{
    return textOf(m_kind);
}

std::optional<SessionStatusType::Kind> SessionStatusType::kindFromStringifiedType(QStringView type)
{
    // A new kind must be added to this list as well as to `textOf()`, or its text will not be
    // recognised.
    for (Kind kind : {Kind::StartSession, Kind::StartRest, Kind::EndTimer, Kind::PauseSession})
        if (type == textOf(kind))
            return kind;
    return std::nullopt;
}

} // namespace kairu
