/*
 * Draws a ratio as a bar and keeps the requested ratio apart from the displayed one. A new ratio
 * is recorded at once, while the displayed value follows by spring or by a jump, and painting
 * reads only the displayed value. The glow is a separate graphics effect, brought up to date when
 * the colour or palette changes and when the bar is shown.
 */
#include "gui/timeline/ProgressBar.h"

#include "app/model/project/NamedColors.h"
#include "platform/ui/Anim.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// Springs cannot start from a value that is not a number: such a ratio is drawn as an empty bar, so it
// moves from there.
double drawable(double ratio)
{
    return std::isfinite(ratio) ? ratio : 0;
}

} // namespace

ProgressBar::ProgressBar(ui::NamedColor color, double ratio, int height, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_ratio(ratio), m_displayed(ratio),
      m_cornerRadius(cornerRadius)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGlow();
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setAnimator(ui::Animator* animator)
{
    m_animator = animator;
}

// Starts from what is drawn now, not from the previous target, so a change in mid-spring does not
// jump. Going from 0.2 to 0.8, the bar shows 0.5 at progress 0.5; a new target of 0.6 then runs
// from 0.5 to 0.6.
void ProgressBar::setRatio(double ratio)
{
    // NaN never equals the stored ratio, so it passes this check and takes the jump below.
    if (ratio == m_ratio)
        return;
    const double from = drawable(m_displayed);
    m_ratio = ratio;
    const ui::Anim spring = ui::Anim::spring(springResponse, springDamping);
    if (!m_animator || !std::isfinite(ratio) || !m_animator->animates(spring)) {
        // The earlier spring's handle is replaced before the jump, since a later step of that
        // spring would overwrite the value set here.
        m_spring = {};
        setDisplayed(ratio);
        return;
    }
    const double to = ratio;
    m_spring = m_animator->start(
        spring, [this, from, to](double progress) { setDisplayed(from + (to - from) * progress); });
}

void ProgressBar::setDisplayed(double ratio)
{
    // Only a fill that moves repaints (NaN never equals itself, but draws as an empty bar).
    const bool moves = fillWidth(width(), ratio) != fillWidth(width(), m_displayed);
    // Stored even when no repaint follows, as in a bar of width 0, because the next paint and the
    // next spring both start from it.
    m_displayed = ratio;
    if (moves)
        update();
}

void ProgressBar::setColor(const ui::NamedColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    updateGlow();
    update();
}

void ProgressBar::updateGlow()
{
    // Light bars cast no visible shadow, so they carry no effect at all.
    if (ui::Theme::appearanceOf(this) != ui::Appearance::dark) {
        if (graphicsEffect())
            setGraphicsEffect(nullptr);
        return;
    }
    auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!glow) {
        glow = new QGraphicsDropShadowEffect(this);
        glow->setBlurRadius(glowRadius);
        glow->setOffset(0, 0);
        setGraphicsEffect(glow);
    }
    QColor shade = ui::color(m_color, this);
    // Scales the colour's own alpha instead of replacing it: 0.5 becomes 0.3.
    shade.setAlphaF(float(shade.alphaF() * darkGlowOpacity));
    if (glow->color() != shade)
        glow->setColor(shade);
}

void ProgressBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateGlow();
}

void ProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateGlow();
}

// In a bar 200 wide, 0.25 gives 50 and 1.5 gives 300, which the clip in `paint` cuts at 200.
qreal ProgressBar::fillWidth(qreal width, double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        return 0;
    return width * ratio;
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()), ui::color(m_color, this), m_displayed, m_cornerRadius, this);
}

void ProgressBar::paint(QPainter& painter, const QRectF& box, const QColor& color, double ratio,
                        qreal cornerRadius, const QWidget* widget)
{
    painter.save();
    // Intersecting keeps a clip the caller has already set, so a bar drawn inside a table stays
    // within it; the save and restore around it give that clip back.
    painter.setClipPath(ui::continuousRoundedRect(box, cornerRadius), Qt::IntersectClip);
    painter.fillRect(box, ui::color(DSGray().withOpacity(0.2), widget));
    const qreal fill = fillWidth(box.width(), ratio);
    if (fill > 0) {
        const QPainterPath filled =
            ui::continuousRoundedRect(QRectF(box.topLeft(), QSizeF(fill, box.height())), cornerRadius);
        painter.fillPath(filled, color);
        painter.fillPath(filled, QColor(255, 255, 255, 38)); // white at 0.15 lightens the fill
    }
    painter.restore();
}

} // namespace kairu
