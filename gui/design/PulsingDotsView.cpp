/*
 * Runs one endless animation per dot and paints each dot in a grey mixed from its current value.
 * Showing the widget starts the animations and hiding it resets them; every change of a value asks
 * for a repaint, which reads the colours through dotColor. The geometry depends on the radius
 * alone and serves both the size hint and painting.
 */
#include "gui/design/PulsingDotsView.h"

#include "app/design/Palette.h"
#include "platform/ui/Interpolate.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal spacingFactor = 0.8;
constexpr double pulseDuration = 0.6;
constexpr double stagger = 0.2;

// The delays are 0, 0.2 and 0.4 s; as all dots share one duration, they keep that distance while
// repeating.
ui::Anim pulse(int index)
{
    return ui::Anim::easeInOut(pulseDuration).repeatForever(true).delay(stagger * index).ignoringSetting();
}

} // namespace

// The radius is used as the full width of a dot. For 10 the gap is 8, the dots start at 0, 18 and
// 36, and the row is 3 × 10 + 2 × 8 = 46 wide and 10 high.
PulsingDotsGeometry pulsingDotsGeometry(qreal radius)
{
    PulsingDotsGeometry g;
    const qreal spacing = spacingFactor * radius;
    for (int i = 0; i < PulsingDotsView::dotCount; ++i)
        g.dots.append(QRectF(i * (radius + spacing), 0, radius, radius));
    g.size = QSizeF(PulsingDotsView::dotCount * radius + (PulsingDotsView::dotCount - 1) * spacing, radius);
    return g;
}

PulsingDotsView::PulsingDotsView(ui::Animator& animator, qreal radius, QWidget* parent)
    : QWidget(parent), m_radius(radius)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (auto& dot : m_dots)
        dot = std::make_unique<ui::Animated<double>>(animator, 0.0, [this] { update(); });
}

void PulsingDotsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    for (int i = 0; i < dotCount; ++i)
        m_dots[i]->set(1, pulse(i));
}

void PulsingDotsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing pulses unseen; shown again, the pulse starts over.
    for (auto& dot : m_dots)
        dot->set(0, std::nullopt);
}

QColor PulsingDotsView::dotColor(int index) const
{
    return ui::interpolate(ui::color(DSExtraLightGray(), this), ui::color(DSLightGray(), this),
                           m_dots.at(index)->value());
}

QSize PulsingDotsView::sizeHint() const
{
    const QSizeF size = pulsingDotsGeometry(m_radius).size;
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void PulsingDotsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const PulsingDotsGeometry g = pulsingDotsGeometry(m_radius);
    // Centres the row if the widget is larger than its hint, which is also rounded up to whole
    // pixels.
    painter.translate(QRectF(rect()).center() - QRectF(QPointF(), g.size).center());
    for (int i = 0; i < dotCount; ++i) {
        painter.setBrush(dotColor(i));
        painter.drawEllipse(g.dots.at(i));
    }
}

} // namespace kairu
