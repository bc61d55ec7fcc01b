#include "gui/design/ActivityIndicator.h"

#include "app/model/project/NamedColors.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {
constexpr qreal innerFraction = 0.45; // of the radius, where a spoke begins
constexpr qreal widthFraction = 0.09; // of the side
constexpr double faintestOpacity = 0.25;
} // namespace

QList<SpinnerSpoke> spinnerSpokes(const QRectF& box, int step)
{
    const qreal radius = std::min(box.width(), box.height()) / 2;
    const qreal width = 2 * radius * widthFraction;
    // Round caps reach half a width past each end; the spoke stays inside the box.
    const qreal outer = radius - width / 2;
    const qreal inner = radius * innerFraction;
    const int count = ActivityIndicator::spokeCount;
    QList<SpinnerSpoke> spokes;
    spokes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double degrees = 360.0 * i / count;
        const int behind = ((step - i) % count + count) % count; // 0 for the brightest
        const double opacity = 1 - (1 - faintestOpacity) * behind / (count - 1);
        spokes.append({QLineF(ui::pointOnEllipse(centredSquare(box, 2 * inner), degrees),
                              ui::pointOnEllipse(centredSquare(box, 2 * outer), degrees)),
                       width, opacity});
    }
    return spokes;
}

void paintSpinner(QPainter& painter, const QRectF& box, int step, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const SpinnerSpoke& spoke : spinnerSpokes(box, step)) {
        QColor ink = color;
        ink.setAlphaF(float(color.alphaF() * spoke.opacity));
        painter.setPen(QPen(ink, spoke.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(spoke.line);
    }
    painter.restore();
}

ActivityIndicator::ActivityIndicator(ui::Animator& animator, QWidget* parent)
    : ActivityIndicator(animator, Props(), parent)
{
}

ActivityIndicator::ActivityIndicator(ui::Animator& animator, Props props, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_props(props)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

qreal ActivityIndicator::side(ActivityIndicatorSize size)
{
    switch (size) {
    case ActivityIndicatorSize::small:
        return 16;
    case ActivityIndicatorSize::medium:
        return 32;
    case ActivityIndicatorSize::large:
        return 48;
    }
    return 16;
}

QColor ActivityIndicator::spokeColor(ActivityIndicatorColor color, bool dark)
{
    return color == ActivityIndicatorColor::white ? QColor(Qt::white) : DSGray().resolved(dark);
}

QSize ActivityIndicator::sizeHint() const
{
    return squareHint(side(m_props.size));
}

void ActivityIndicator::setTurning(bool turning)
{
    m_turns = turning;
    updateTurning();
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchAncestors(true);
    updateTurning();
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    watchAncestors(false);
    m_turning = {};
}

void ActivityIndicator::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    updateTurning();
}

void ActivityIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTurning();
}

bool ActivityIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        updateTurning();
    return QWidget::eventFilter(watched, event);
}

// Turning asks for a frame every 16 ms: a spinner shown but wholly outside its parents would keep the app
// awake for steps nobody sees.
void ActivityIndicator::updateTurning()
{
    const bool seen = isVisible() && !visibleRegion().isEmpty();
    if (!m_turns || !seen)
        m_turning = {};
    else if (!m_turning.isActive())
        startTurning();
}

void ActivityIndicator::watchAncestors(bool watch)
{
    for (const QPointer<QWidget>& ancestor : std::as_const(m_ancestors))
        if (ancestor)
            ancestor->removeEventFilter(this);
    m_ancestors.clear();
    if (!watch)
        return;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_ancestors.append(ancestor);
        if (ancestor->isWindow())
            break;
    }
}

void ActivityIndicator::startTurning()
{
    const ui::Anim turn = ui::Anim::linear(secondsPerTurn).repeatForever(false).ignoringSetting();
    m_turning = m_animator.start(turn, [this](double progress) {
        const int step = int(std::floor(progress * spokeCount)) % spokeCount;
        if (step == m_step)
            return;
        m_step = step;
        update();
    });
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    paintSpinner(painter, centredSquare(rect(), side(m_props.size)), m_step, spokeColor(m_props.color, dark));
}

} // namespace kairu
