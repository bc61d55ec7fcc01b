#pragma once

#include "app/model/diff/DiffHasChanged.h"
#include "app/model/record/RecordFields.h"
#include "app/model/session/SessionMeta.h"
#include "app/model/session/SessionTaskType.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kairu {

struct SessionTaskStructOptional;
struct SessionTaskViewStruct;
class ProjectServicable;

// One finished focus session, pause record or break, as the store hands it out and the event log carries it.
struct SessionTaskStruct
{
    QString id;
    QString name;
    QString notes;
    QDateTime startDate;
    QDateTime endDate;
    SessionTaskType type = SessionTaskType::fullFocus;
    QString projectId;
    QList<SessionMeta> meta;

    // Older writers left out id, project and pauses; notes must be there even when empty.
    static constexpr auto jsonFields()
    {
        using S = SessionTaskStruct;
        return std::tuple{field("id", &S::id, FieldRule::keepDefault),
                          field("name", &S::name),
                          field("notes", &S::notes),
                          field("startDate", &S::startDate),
                          field("endDate", &S::endDate),
                          field("type", &S::type),
                          field("projectId", &S::projectId, FieldRule::keepDefault),
                          field("meta", &S::meta, FieldRule::keepDefault)};
    }
    KAIRU_RECORD_EQUALITY(SessionTaskStruct)

    bool isBreak() const { return isBreakType(type); }
    bool isFocus() const { return isFocusType(type); }
    double totalPausesSecond() const { return kairu::totalPausesSecond(meta); }
    double totalDurationSecond() const { return secondsBetween(startDate, endDate) - totalPausesSecond(); }

    // The full overlay: every field present.
    SessionTaskStructOptional toOptional() const;
    // The overlay's id and every field it holds; the record's value elsewhere.
    SessionTaskStruct merge(const SessionTaskStructOptional& overlay) const;
    // Fields the overlay leaves absent count as changed, so callers pass a full overlay.
    DiffHasChanged<SessionTaskStructOptional> diff(const SessionTaskStructOptional& overlay) const;
    // Name trimmed, pauses clamped to the session, an end before the start moved to five minutes after it.
    SessionTaskStruct normalize() const;

    SessionTaskViewStruct toSessionTaskViewStruct(const ProjectServicable& projectService) const;
};

QList<SessionTaskViewStruct> toSessionTaskViewStructs(const QList<SessionTaskStruct>& tasks,
                                                      const ProjectServicable& projectService);

// The records whose kind is a focus kind, in order.
template <typename Task> QList<Task> toFocusSessionOnly(const QList<Task>& tasks)
{
    QList<Task> out;
    for (const Task& task : tasks)
        if (task.isFocus())
            out.append(task);
    return out;
}

namespace session::detail {

// The clean-up rule of additions and edits; absent parts are null. The end is corrected only after the pauses
// were clamped to the uncorrected interval.
void normalizeFields(QString* name, QDateTime* startDate, QDateTime* endDate, QList<SessionMeta>* meta);

} // namespace session::detail

} // namespace kairu
