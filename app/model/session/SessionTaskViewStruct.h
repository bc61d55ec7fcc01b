#pragma once

#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"

namespace kairu {

// A session record with its category resolved, as screens, exports and shortcuts show it.
struct SessionTaskViewStruct
{
    QString id;
    QString name;
    QString notes;
    QDateTime startDate;
    QDateTime endDate;
    SessionTaskType type = SessionTaskType::fullFocus;
    Project project;
    QList<SessionMeta> meta;

    static constexpr auto fields()
    {
        using S = SessionTaskViewStruct;
        return std::tuple{field("id", &S::id),           field("name", &S::name),
                          field("notes", &S::notes),     field("startDate", &S::startDate),
                          field("endDate", &S::endDate), field("type", &S::type),
                          field("project", &S::project), field("meta", &S::meta)};
    }
    KAIRU_RECORD_EQUALITY(SessionTaskViewStruct)

    bool isBreak() const { return isBreakType(type); }
    bool isFocus() const { return isFocusType(type); }
    double totalPausesSecond() const { return kairu::totalPausesSecond(meta); }
    double totalDurationSecond() const { return secondsBetween(startDate, endDate) - totalPausesSecond(); }

    // "Work: Write report", or "Work" alone without an intention.
    QString displayedName() const;
    // The category's id goes back as the record's category id.
    SessionTaskStruct toSessionTaskStruct() const;
};

} // namespace kairu
