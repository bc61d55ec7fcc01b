/*
 * Shows a finished summary view as a widget of fixed size and opens its link on a click. Link,
 * geometry, chart data and texts are computed once in the constructor, and each paint reuses them.
 * The accented mode paints through an intermediate image, the other modes straight onto the
 * widget.
 */
#include "widgets/view/AnalyticsChartWidget.h"

#include "platform/ui/Theme.h"
#include "platform/widgetkit/AppChannel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace kairu {

namespace {

void placeFigure(QWidget& surface, const WidgetDurationSummary& figure, const QRectF& box,
                 const WidgetRenderContext& render)
{
    // Setting the parent hands the figure to Qt, which deletes it together with the surface.
    QWidget* view = figure.body(render);
    view->setParent(&surface);
    // A click on a figure is a click on the widget: it follows the widget's link.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounds outwards to whole pixels, so a box from 10.4 to 20.6 becomes 10 to 21 and nothing is
    // cut off.
    view->setGeometry(box.toAlignedRect());
}

} // namespace

// Members are initialised in the order the class declares them, and the later ones read `m_view`,
// `m_render` and `m_data`, so those must stay declared first.
AnalyticsChartWidget::AnalyticsChartWidget(AnalyticsChartEntryView view, const WidgetRenderContext& render,
                                           ui::NamedColor background, AppChannel& channel, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_render(render), m_background(std::move(background)),
      m_channel(channel), m_link(m_view.link()), m_geometry(m_view.geometry(m_render.size())),
      m_data(m_view.chartData(m_render)), m_texts(StackedBarChartTexts::layOut(m_data))
{
    // The size is fixed because the geometry is never worked out again.
    setFixedSize(m_render.size().toSize());
    if (!m_view.drawsAnything())
        return;
    placeFigure(*this, m_view.totalSummary(), m_geometry.total, m_render);
    placeFigure(*this, m_view.averageSummary(), m_geometry.average, m_render);
}

void AnalyticsChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_render.widgetBackground(painter, ui::color(m_background, this));
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    if (m_render.renderingMode() != WidgetRenderingMode::accented) {
        m_view.paint(painter, m_geometry, m_data, m_texts, m_render, dark);
        return;
    }
    // The accent group is drawn apart from the rest: on a picture of its own, which the bars' hook can
    // separate and tint.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: 329 × 155 points at a ratio of 2 make 658 × 310.
    QImage content((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ratio);
    content.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn onto the widget.
        QPainter picture(&content);
        m_view.paint(picture, m_geometry, m_data, m_texts, m_render, dark);
    }
    painter.drawImage(QPointF(0, 0), content);
}

// Pressing another button while the left one is held clears the flag and so cancels the click.
void AnalyticsChartWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void AnalyticsChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared on every release, whatever the other conditions say. Dragging out of the
    // widget before letting go opens nothing.
    if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_link)
        m_channel.openURL(*m_link);
}

} // namespace kairu
