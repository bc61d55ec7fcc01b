#pragma once

#include "app/analytics/TextSlots.h"
#include "app/analytics/types/Series.h"

#include <QHash>
#include <QList>
#include <vector>

namespace kairu {

struct DayPieceSum;
class ProjectServicable;

// The stacked bars of `generateStackedSeries`, added up sum by sum, so a caller already walking a period's
// sums for other figures reads each from memory once. The sums added must outlive it.
class StackedSeriesBuilder
{
public:
    StackedSeriesBuilder(qint64 dayCount, const ProjectServicable& projectService);

    void add(const DayPieceSum& sum);
    // The series of every sum added so far, in their shown order.
    QList<Series> series() const;

private:
    struct StackedSeries
    {
        QString id;
        QString title;
        ui::NamedColor color;
        std::vector<qint64> milliseconds;
    };

    size_t addSeries(const QString& id, const QString& title, const ui::NamedColor& color);

    qint64 m_dayCount;
    const ProjectServicable& m_projectService;
    std::vector<StackedSeries> m_series;
    QHash<QString, size_t> m_byCategoryId; // the id the service answers → its series
    TextSlots m_storedIds;
    std::vector<size_t> m_seriesOfStoredId; // by slot of the stored id: the series it adds to
    size_t m_breaks;
};

} // namespace kairu
