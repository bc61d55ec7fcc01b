#pragma once

#include "app/analytics/charts/BarChartData.h"
#include "app/analytics/charts/BarChartGeometry.h"
#include "gui/analytics/ChartLayer.h"

#include <QFont>
#include <QList>
#include <QStaticText>
#include <QWidget>

class QPainter;

namespace kairu {

// A bar chart's figures and texts, laid out once when its data arrive rather than at every frame.
struct BarChartFigures
{
    QList<NormalizedDataPoint> points;
    QList<QStaticText> values;
    QList<QStaticText> labels;
    QList<QSizeF> valueSizes;
    QList<double> labelWidths;
    double labelHeight = 0;

    static BarChartFigures layOut(const BarChartData& data);
    // The small text of the values and labels.
    static QFont captionFont();

    BarChartGeometry geometry(const QSizeF& size) const;
};

// Paints the whole chart into `bounds` of any painter.
void paintBarChart(QPainter& painter, const QRectF& bounds, const BarChartFigures& figures, bool dark);

// A plain chart of labelled values: one blue bar per value from a common baseline, the value above it and
// the label under it. No interaction.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    explicit BarChart(BarChartData data, QWidget* parent = nullptr);

    const BarChartData& data() const { return m_data; }
    void setData(BarChartData data);
    const QList<NormalizedDataPoint>& normalizedData() const { return m_figures.points; }
    // Where the parts lie at the chart's present size.
    BarChartGeometry chartGeometry() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarChartData m_data;
    BarChartFigures m_figures;
    ChartLayer m_layer;
};

} // namespace kairu
