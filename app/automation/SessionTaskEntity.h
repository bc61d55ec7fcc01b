#pragma once

#include "app/automation/ProjectEntity.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kairu {

class Clock;
class ProjectServicable;
struct SessionTask;

// A stored session as callers outside the app see it, identified by the record's id: a snapshot taken when
// it was made, not following later edits.
struct SessionTaskEntity
{
    QString id;
    QString title;
    QString type;
    QString notes;
    QDateTime startDate;
    QDateTime endDate;
    ProjectEntity project;
    QString categoryTitle;
    qint64 totalDurationSecond = 0;
    qint64 totalDurationMinute = 0;
    qint64 totalPausesSecond = 0;
    qint64 totalPausesMinute = 0;

    // Missing texts become empty, missing dates `now`; the minutes are the seconds divided by 60, truncated.
    static SessionTaskEntity make(const std::optional<QString>& id, const std::optional<QString>& title,
                                  const std::optional<QString>& type, const std::optional<QString>& notes,
                                  const std::optional<QDateTime>& startDate,
                                  const std::optional<QDateTime>& endDate, const ProjectEntity& project,
                                  qint64 totalDurationSecond, qint64 totalPausesSecond, const QDateTime& now);

    friend bool operator==(const SessionTaskEntity&, const SessionTaskEntity&) = default;
};

// One stored record, its category resolved by `projectService` (an unknown or missing id gives the default
// category) and its totals in whole seconds.
SessionTaskEntity toEntity(const SessionTask& task, const ProjectServicable& projectService,
                           const Clock& clock);

} // namespace kairu
