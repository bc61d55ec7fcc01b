#pragma once

#include "app/model/diff/DiffHasChanged.h"
#include "app/model/record/RecordFields.h"
#include "app/model/session/SessionTaskStruct.h"

#include <optional>

namespace kairu {

// An edit of a stored session: the id plus only the fields that change.
struct SessionTaskStructOptional
{
    QString id;
    std::optional<QString> name{};
    std::optional<QString> notes{};
    std::optional<QDateTime> startDate{};
    std::optional<QDateTime> endDate{};
    std::optional<SessionTaskType> type{};
    std::optional<QString> projectId{};
    std::optional<QList<SessionMeta>> meta{};

    static constexpr auto jsonFields()
    {
        using S = SessionTaskStructOptional;
        return std::tuple{field("id", &S::id),
                          field("name", &S::name),
                          field("notes", &S::notes),
                          field("startDate", &S::startDate),
                          field("endDate", &S::endDate),
                          field("type", &S::type),
                          field("projectId", &S::projectId),
                          field("meta", &S::meta)};
    }
    static constexpr bool isDiffable = true;
    KAIRU_RECORD_EQUALITY(SessionTaskStructOptional)

    SessionTaskStructOptional normalize() const;
    // Takes every field from `other`, absent ones included.
    SessionTaskStructOptional merge(const SessionTaskStructOptional& other) const { return other; }
    // Only fields whose two sides differ count; two absent values are equal.
    DiffHasChanged<SessionTaskStructOptional> diff(const SessionTaskStructOptional& other) const;
};

} // namespace kairu
