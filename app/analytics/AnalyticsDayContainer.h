#pragma once

#include "app/model/project/Project.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace kairu {

class Clock;
class ProjectServicable;
struct CachedDayRow;

// What one row of the day list shows.
struct AnalyticsDayData
{
    QString name;
    // Each category worked that day with its 24 hours (1 = worked), ordered by the first hour it lit, so the
    // dots and layers keep their order from one build to the next.
    QList<std::pair<Project, QList<int>>> highlightedArrByProjectId;
    QString description;
    QString tasksName;

    friend bool operator==(const AnalyticsDayData&, const AnalyticsDayData&) = default;
};

// Builds the row from a cached day. A day id that does not parse labels the row with today; an id of no
// active category lights the hour for the selected one. Any content gives a row.
AnalyticsDayData analyticsDayContainer(const CachedDayRow& dayRow, const ProjectServicable& projectService,
                                       const Clock& clock);

// The names joined with ", ", in order; none gives the empty text.
QString generateAnalyticsDayTasksName(const QStringList& tasksNameArr);

} // namespace kairu
