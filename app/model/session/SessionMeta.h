#pragma once

#include "app/model/record/RecordFields.h"
#include "platform/codable/EnumText.h"
#include "platform/codable/Json.h"

#include <QDateTime>
#include <QList>

namespace kairu {

// Only pauses exist today, but the kind stays on the wire and is required there.
enum class SessionMetaType { PAUSE };

KAIRU_ENUM_TEXT(SessionMetaType, {SessionMetaType::PAUSE, "PAUSE"})

// One interval inside a session.
struct SessionMeta
{
    SessionMetaType type = SessionMetaType::PAUSE;
    QDateTime startDate;
    QDateTime endDate;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("type", &SessionMeta::type), field("startDate", &SessionMeta::startDate),
                          field("endDate", &SessionMeta::endDate)};
    }
    KAIRU_RECORD_EQUALITY(SessionMeta)
};

// The pause entries, in their order.
QList<SessionMeta> pauses(const QList<SessionMeta>& meta);

// Seconds between two instants as a double, neither rounded nor clipped.
double secondsBetween(const QDateTime& start, const QDateTime& end);

// Sum of end minus start over the pause entries, as recorded (no clipping, inverted pauses count negative).
double totalPausesSecond(const QList<SessionMeta>& meta);

} // namespace kairu
