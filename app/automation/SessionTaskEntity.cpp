/*
 * Makes the copy of a stored session that is handed outside the app. toEntity() resolves the
 * category and works out the totals, then passes the record's optional fields to make(), which
 * fills the gaps and derives the minutes. make() reads no clock and no service, so its result
 * depends on its arguments alone.
 */
#include "app/automation/SessionTaskEntity.h"

#include "app/automation/WholeSeconds.h"
#include "app/model/project/ProjectServicable.h"
#include "app/store/SessionTask.h"
#include "platform/time/Clock.h"

namespace kairu {

SessionTaskEntity
SessionTaskEntity::make(const std::optional<QString>& id, const std::optional<QString>& title,
                        const std::optional<QString>& type, const std::optional<QString>& notes,
                        const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate,
                        const ProjectEntity& project, qint64 totalDurationSecond, qint64 totalPausesSecond,
                        const QDateTime& now)
{
    SessionTaskEntity entity;
    entity.id = id.value_or(QString());
    entity.title = title.value_or(QString());
    entity.type = type.value_or(QString());
    entity.notes = notes.value_or(QString());
    // A record missing both dates gets the same `now` twice, so its start and end are equal and
    // not a moment apart.
    entity.startDate = startDate.value_or(now);
    entity.endDate = endDate.value_or(now);
    entity.project = project;
    entity.categoryTitle = project.title;
    entity.totalDurationSecond = totalDurationSecond;
    // 119 seconds give 1 minute. The seconds are kept beside the minutes, so the remainder is not
    // lost.
    entity.totalDurationMinute = totalDurationSecond / 60;
    entity.totalPausesSecond = totalPausesSecond;
    entity.totalPausesMinute = totalPausesSecond / 60;
    return entity;
}

SessionTaskEntity toEntity(const SessionTask& task, const ProjectServicable& projectService,
                           const Clock& clock)
{
    const Project project =
        projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(task.projectId.value_or(QString()));
    // The clock is read only for a record missing a date.
    const QDateTime now = task.startDate && task.endDate ? QDateTime() : clock.now();
    // With both dates stored, `now` is an invalid QDateTime, which make() then never uses. The
    // totals pass through wholeSeconds() before make() divides them, so the minutes derive from
    // the very seconds the entity carries.
    return SessionTaskEntity::make(task.id, task.name, task.type, task.notes, task.startDate, task.endDate,
                                   toProjectEntity(project), wholeSeconds(task.totalDurationSecond(clock)),
                                   wholeSeconds(task.totalPausesSecond()), now);
}

} // namespace kairu
