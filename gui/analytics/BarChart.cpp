/*
 * Draws a chart of labelled bars from texts laid out ahead of time. Data pass through
 * BarChartFigures::layOut at construction and in setData; painting then derives positions for the
 * size at hand and draws the stored texts there. The widget paints through a layer that keeps the
 * picture, so new data must replace the figures and invalidate that layer together.
 */
#include "gui/analytics/BarChart.h"

#include "app/design/Palette.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kairu {

namespace {

constexpr double captionSize = 10; // the desktop's caption text

QStaticText staticText(const QString& text, const QFont& font)
{
    // Plain text keeps a label with markup characters from being read as rich text. Preparing with
    // the caption font makes size() measure in that font.
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    return laidOut;
}

} // namespace

QFont BarChartFigures::captionFont()
{
    return ui::Fonts::font(captionSize);
}

BarChartFigures BarChartFigures::layOut(const BarChartData& data)
{
    const QFont font = captionFont();
    BarChartFigures figures;
    figures.points = data.normalizedData();
    figures.labelHeight = QFontMetricsF(font).height();
    // The lists grow in step, so one index names the same point in all of them.
    for (const NormalizedDataPoint& point : figures.points) {
        figures.values.append(staticText(BarChartData::valueText(point.dataPoint.value), font));
        figures.valueSizes.append(figures.values.last().size());
        figures.labels.append(staticText(point.dataPoint.label, font));
        figures.labelWidths.append(figures.labels.last().size().width());
    }
    return figures;
}

BarChartGeometry BarChartFigures::geometry(const QSizeF& size) const
{
    QList<double> scales;
    scales.reserve(points.size());
    for (const NormalizedDataPoint& point : points)
        scales.append(point.scale);
    return BarChartGeometry::in(size, scales, valueSizes, labelWidths, labelHeight);
}

void paintBarChart(QPainter& painter, const QRectF& bounds, const BarChartFigures& figures, bool dark)
{
    if (figures.points.isEmpty())
        return;
    const BarChartGeometry g = figures.geometry(bounds.size());
    const QColor text = ui::TextStyle{}.color.resolved(dark);
    const QColor blue = SystemBlue().resolved(dark);
    const QFont font = BarChartFigures::captionFont();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(bounds.topLeft());
    // Drawn in the font they were laid out in, so their measured sizes hold.
    painter.setFont(font);
    painter.setPen(text);
    for (qsizetype i = 0; i < g.bars.size(); ++i) {
        const BarChartGeometry::Bar& bar = g.bars[i];
        painter.drawStaticText(bar.valueBox.topLeft(), figures.values[i]);
        painter.fillRect(bar.bar, blue);
    }
    const QFontMetricsF metrics(font);
    for (qsizetype i = 0; i < g.labels.size(); ++i) {
        const QRectF& box = g.labels[i];
        // The 0.01 absorbs rounding: a label 30 wide in a box of 29.995 is still drawn whole.
        if (figures.labelWidths[i] <= box.width() + 0.01) {
            painter.drawStaticText(box.topLeft(), figures.labels[i]);
            continue;
        }
        // Only labels crowded out of their own width are laid out again, cut short.
        const QString elided =
            metrics.elidedText(figures.points[i].dataPoint.label, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
    }
    painter.restore();
}

// m_data is declared before m_figures, so layOut reads the filled member and not the parameter it
// was moved from.
BarChart::BarChart(BarChartData data, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_figures(BarChartFigures::layOut(m_data))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BarChart::setData(BarChartData data)
{
    m_data = std::move(data);
    m_figures = BarChartFigures::layOut(m_data);
    // The layer compares size, pixel ratio and look but not data, so without this an unresized
    // chart would keep showing the old bars.
    m_layer.invalidate();
    update();
}

BarChartGeometry BarChart::chartGeometry() const
{
    return m_figures.geometry(size());
}

QSize BarChart::sizeHint() const
{
    return {320, 200};
}

void BarChart::paintEvent(QPaintEvent*)
{
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    QPainter painter(this);
    // The look number differs between dark and light, so a change of appearance repaints the kept
    // picture.
    m_layer.paint(painter, rect(), dark ? 1 : 0,
                  [&](QPainter& p) { paintBarChart(p, rect(), m_figures, dark); });
}

} // namespace kairu
