#include "gui/design/AnimatedArrowView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

const QString& arrowText()
{
    static const QString text = localizedString(QStringLiteral("↑"));
    return text;
}

ui::TextStyle arrowStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXXL;
    style.color = DSBlack();
    return style;
}

} // namespace

AnimatedArrowView::AnimatedArrowView(ui::Animator& animator, QWidget* parent)
    : QWidget(parent), m_arrowOffset(animator, restOffset, [this] { placeArrow(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    placeArrow();
}

void AnimatedArrowView::setTurnedClockwise(bool turned)
{
    if (m_turned == turned)
        return;
    m_turned = turned;
    placeArrow();
    updateGeometry();
    update();
}

void AnimatedArrowView::placeArrow()
{
    // The offset below the arrow turns with it: a quarter clockwise takes "down" to "left".
    const qreal offset = m_arrowOffset.value();
    ui::layer(this)->setOffset(m_turned ? QPointF(-offset, 0) : QPointF(0, offset));
}

QSizeF AnimatedArrowView::naturalSize()
{
    return ui::TextLayout(arrowText(), arrowStyle()).size();
}

QSize AnimatedArrowView::sizeHint() const
{
    const QSizeF size = naturalSize();
    const QSize natural(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (!m_turned)
        return natural;
    const int side = std::max(natural.width(), natural.height());
    return QSize(side, side);
}

void AnimatedArrowView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_arrowOffset.set(farOffset, ui::Anim::easeInOut(secondsEachWay).repeatForever(true).ignoringSetting());
}

void AnimatedArrowView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_arrowOffset.set(restOffset, std::nullopt);
}

void AnimatedArrowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::TextLayout text(arrowText(), arrowStyle());
    if (m_turned) {
        painter.translate(QRectF(rect()).center());
        painter.rotate(90);
        painter.translate(-text.size().width() / 2, -text.size().height() / 2);
    }
    text.draw(painter, QPointF(), ui::color(DSBlack(), this));
}

} // namespace kairu
