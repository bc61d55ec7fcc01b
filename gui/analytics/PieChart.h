#pragma once

#include "app/analytics/charts/PieSlice.h"
#include "gui/analytics/ChartLayer.h"

#include <QList>
#include <QWidget>

class QPainter;

namespace kairu {

// Paints `slices` in slice order, each a filled sector of the largest circle `area` holds, turned
// clockwise by `turnDegrees` about its centre; antialiased, no outline.
void paintPieChart(QPainter& painter, const QRectF& area, const QList<PieSlice>& slices,
                   double turnDegrees = 0);

// A filled pie of coloured slices, sized by their values; no labels, gaps or interaction. Its slices are
// worked out once, when it is made; its caller gives it its size.
class PieChart : public QWidget
{
    Q_OBJECT

public:
    explicit PieChart(const QList<PieChartPair>& pairs, QWidget* parent = nullptr);

    const QList<PieSlice>& slices() const { return m_slices; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PieSlice> m_slices;
    ChartLayer m_layer;
};

} // namespace kairu
