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
    : QWidget(parent), m_arrowOffset(animator, restOffset, [this] {
          ui::layer(this)->setOffset(QPointF(0, m_arrowOffset.value()));
      })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::layer(this)->setOffset(QPointF(0, restOffset));
}

QSize AnimatedArrowView::sizeHint() const
{
    const QSizeF size = ui::TextLayout(arrowText(), arrowStyle()).size();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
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
    ui::TextLayout(arrowText(), arrowStyle()).draw(painter, QPointF(), ui::color(DSBlack(), this));
}

} // namespace kairu
