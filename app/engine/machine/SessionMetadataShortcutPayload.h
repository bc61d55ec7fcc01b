#pragma once

#include "app/model/project/ProjectWithRawHexColor.h"
#include "app/model/record/RecordFields.h"
#include "app/model/session/SessionMeta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// Which dates a hook document carries besides the start.
enum class CurrentStateToPayloadVariant { base, endDate, pauseDate };

// The running session as the user's scripts and shortcuts receive it.
struct SessionMetadataShortcutPayload
{
    QString title;
    // The raw text of the kind the focus will be recorded as ("fullFocus", "partialFocus", …).
    QString type;
    ProjectWithRawHexColor category;
    QDateTime startDate;
    std::optional<QDateTime> pauseDate;
    std::optional<QDateTime> endDate;
    QString notes;
    QList<SessionMeta> meta;
    qint64 durationSecond = 0;
    qint64 passedSecond = 0;
    bool fromAnotherDevice = false;

    static constexpr auto jsonFields()
    {
        using P = SessionMetadataShortcutPayload;
        return std::tuple{field("title", &P::title),
                          field("type", &P::type),
                          field("category", &P::category),
                          field("startDate", &P::startDate),
                          field("pauseDate", &P::pauseDate),
                          field("endDate", &P::endDate),
                          field("notes", &P::notes),
                          field("meta", &P::meta),
                          field("durationSecond", &P::durationSecond),
                          field("passedSecond", &P::passedSecond),
                          field("fromAnotherDevice", &P::fromAnotherDevice)};
    }
    KAIRU_RECORD_EQUALITY(SessionMetadataShortcutPayload)
};

// A finished session as the data export gives it to shortcuts; every field is always written.
struct PartialSessionMetadataShortcutPayload
{
    QString title;
    QString type;
    ProjectWithRawHexColor category;
    qint64 durationSecond = 0;
    qint64 pauseSecond = 0;
    QDateTime startDate;
    QDateTime endDate;
    QString notes;
    QList<SessionMeta> meta;

    static constexpr auto jsonFields()
    {
        using P = PartialSessionMetadataShortcutPayload;
        return std::tuple{field("title", &P::title),
                          field("type", &P::type),
                          field("category", &P::category),
                          field("durationSecond", &P::durationSecond),
                          field("pauseSecond", &P::pauseSecond),
                          field("startDate", &P::startDate),
                          field("endDate", &P::endDate),
                          field("notes", &P::notes),
                          field("meta", &P::meta)};
    }
    KAIRU_RECORD_EQUALITY(PartialSessionMetadataShortcutPayload)
};

} // namespace kairu
