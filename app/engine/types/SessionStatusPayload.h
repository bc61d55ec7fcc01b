/*
 * Plain value type for a timer's data, with a table that ties its members to JSON keys. A new
 * member needs its own entry in `jsonFields()`, or the table will not cover it.
 */
#pragma once

#include "app/model/project/Project.h"
#include "app/model/record/RecordFields.h"
#include "app/model/session/SessionMeta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The running timer's fields without their kind: what a status event carries.
struct SessionStatusPayload
{
    QString id;
    QString name;
    Project project;
    std::optional<QString> projectId;
    std::optional<QString> notes;
    QDateTime startDate;
    qint64 durationSecond = 0;
    std::optional<QDateTime> pauseDate;
    double pauseBuffer = 0;
    QList<SessionMeta> meta;
    std::optional<QString> actorId;

    // Pairs each key with a member pointer, so code that walks the tuple can reach the members
    // without naming them. The strings are the external names: renaming a member leaves the JSON
    // unchanged as long as its string stays.
    static constexpr auto jsonFields()
    {
        using P = SessionStatusPayload;
        return std::tuple{field("id", &P::id),
                          field("name", &P::name),
                          field("project", &P::project),
                          field("projectId", &P::projectId),
                          field("notes", &P::notes),
                          field("startDate", &P::startDate),
                          field("durationSecond", &P::durationSecond),
                          field("pauseDate", &P::pauseDate),
                          field("pauseBuffer", &P::pauseBuffer),
                          field("meta", &P::meta),
                          field("actorId", &P::actorId)};
    }
    KAIRU_RECORD_EQUALITY(SessionStatusPayload)
};

} // namespace kairu
