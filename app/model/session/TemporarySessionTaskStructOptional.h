#pragma once

#include "app/model/session/SessionTaskStructOptional.h"

namespace kairu {

// An edit on its way from the event commit to the store's versioned update; lives only inside that edit.
struct TemporarySessionTaskStructOptional
{
    QString id;
    std::optional<QString> name{};
    std::optional<QString> notes{};
    std::optional<QDateTime> startDate{};
    std::optional<QDateTime> endDate{};
    std::optional<SessionTaskType> type{};
    std::optional<QString> projectId{};
    std::optional<QList<SessionMeta>> meta{};

    static constexpr auto fields()
    {
        using S = TemporarySessionTaskStructOptional;
        return std::tuple{field("id", &S::id),
                          field("name", &S::name),
                          field("notes", &S::notes),
                          field("startDate", &S::startDate),
                          field("endDate", &S::endDate),
                          field("type", &S::type),
                          field("projectId", &S::projectId),
                          field("meta", &S::meta)};
    }

    // Every field of a received edit.
    static TemporarySessionTaskStructOptional from(const SessionTaskStructOptional& overlay);
    TemporarySessionTaskStructOptional normalize() const;
};

} // namespace kairu
