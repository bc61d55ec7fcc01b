#pragma once

#include "app/analytics/KeyedProjectSummary.h"
#include "app/analytics/TextSlots.h"
#include "app/analytics/types/ProjectSummary.h"

#include <QList>
#include <span>
#include <vector>

namespace kairu {

struct DayPieceSum;
class ProjectServicable;

// The milliseconds of sums by stored category id, breaks under the break category, added up as sums come in;
// the category rows are made from them and do not depend on the order the sums came in. The sums added must
// outlive it.
class ProjectTotals
{
public:
    ProjectTotals();

    void add(std::span<const DayPieceSum* const> sums);
    void add(const DayPieceSum& sum);
    // The rows as `generateByProject` gives them for every sum added so far.
    QList<ProjectSummary> rows(const ProjectServicable& projectService) const;
    // The same rows, each with the key its sums were added under.
    QList<KeyedProjectSummary> keyedRows(const ProjectServicable& projectService) const;

private:
    void add(const QString& key, qint64 milliseconds);

    TextSlots m_keys;
    std::vector<qint64> m_milliseconds; // by slot of the key
    qint64 m_total = 0;
};

} // namespace kairu
