#include "gui/design/Stripes.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>
#include <limits>

namespace kairu {

namespace {

bool isFinite(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

} // namespace

StripesGeometry stripesGeometry(const QSizeF& size, const StripesConfig& config)
{
    StripesGeometry g;
    g.clip = QRectF(QPointF(), size);
    const qreal step = config.barWidth + config.barSpacing;
    if (!isFinite(size) || !(step > 0))
        return g;
    const qreal longer = std::max(size.width(), size.height());
    g.longerSide = longer;
    const double count = std::trunc(2 * longer / step);
    // A count no int holds (a step of almost nothing) is as undefined as a step of nothing.
    if (!std::isfinite(count) || count > std::numeric_limits<int>::max())
        return g;
    g.barCount = std::max(0, int(count));
    g.barSize = QSizeF(config.barWidth, 2 * longer);

    const qreal rowWidth = g.barCount > 0 ? g.barCount * step - config.barSpacing : 0;
    const qreal rowHeight = g.barCount > 0 ? g.barSize.height() : 0;
    // A frame of unlimited size takes what it is offered unless its content is larger.
    g.field = QRectF(0, 0, std::max(size.width(), rowWidth), std::max(size.height(), rowHeight));
    const QPointF rowOrigin = g.field.center() - QPointF(rowWidth, rowHeight) / 2;
    g.bars.reserve(g.barCount);
    for (int i = 0; i < g.barCount; ++i)
        g.bars.append(QRectF(rowOrigin + QPointF(i * step, 0), g.barSize));

    g.offset = QPointF(-longer / 2, -longer / 2);
    const QPointF centre = g.field.center();
    g.transform = QTransform()
                      .translate(centre.x() + g.offset.x(), centre.y() + g.offset.y())
                      .rotate(config.degrees)
                      .translate(-centre.x(), -centre.y());
    return g;
}

void paintStripes(QPainter& painter, const QRectF& rect, const StripesConfig& config, const QWidget* widget)
{
    const QColor background = ui::color(config.background, widget);
    const QColor bar = ui::color(config.foreground, widget);
    const StripesGeometry g = stripesGeometry(rect.size(), config);
    // Where each bar lands in the view, to skip the bars a band of rows does not reach.
    QList<QRectF> shown;
    shown.reserve(g.barCount);
    for (const QRectF& r : g.bars)
        shown.append(g.transform.mapRect(r).translated(rect.topLeft()));
    // A tall block's turned bars, filled whole, would each be handed to Qt's paint pool and waited for.
    ui::paintInRowBands(painter, rect, [&](const QRectF& band) {
        painter.save();
        painter.fillRect(rect, background);
        if (g.barCount > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRect(rect, Qt::IntersectClip);
            painter.translate(rect.topLeft());
            painter.setTransform(g.transform, true);
            for (qsizetype i = 0; i < g.bars.size(); ++i)
                if (shown.at(i).intersects(band))
                    painter.fillRect(g.bars.at(i), bar);
        }
        painter.restore();
    });
}

Stripes::Stripes(const StripesConfig& config, QWidget* parent) : QWidget(parent), m_config(config) {}

void Stripes::setConfig(const StripesConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    update();
}

void Stripes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStripes(painter, QRectF(rect()), m_config, this);
}

} // namespace kairu
