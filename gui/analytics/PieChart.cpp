#include "gui/analytics/PieChart.h"

#include "app/analytics/charts/PieChartGeometry.h"
#include "platform/ui/Paint.h"

#include <QPainter>

namespace kairu {

void paintPieChart(QPainter& painter, const QRectF& area, const QList<PieSlice>& slices, double turnDegrees)
{
    const QRectF circle = PieChartGeometry::in(area).circle();
    if (slices.isEmpty() || circle.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PieSlice& slice : slices) {
        if (!(slice.end > slice.start))
            continue; // an empty sweep covers nothing
        // The slices count from 3 o'clock, the kit's sectors from 12.
        const double start = slice.start / pieRadiansPerDegree + 90 + turnDegrees;
        const double sweep = (slice.end - slice.start) / pieRadiansPerDegree;
        painter.fillPath(ui::sectorPath(circle, start, sweep), slice.color);
    }
    painter.restore();
}

PieChart::PieChart(const QList<PieChartPair>& pairs, QWidget* parent)
    : QWidget(parent), m_slices(calculateSlices(pairs))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize PieChart::sizeHint() const
{
    return {120, 120};
}

void PieChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The slices never change, and their colours are the same in either appearance.
    m_layer.paint(painter, rect(), 0, [this](QPainter& p) { paintPieChart(p, rect(), m_slices); });
}

} // namespace kairu
