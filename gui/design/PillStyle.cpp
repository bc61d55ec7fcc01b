/*
 * Puts a widget on a white rounded fill, centred in a frame of limited width. pillGeometry does
 * the arithmetic alone; layoutIn measures the content and feeds it. Content placement, height for
 * a width and painting all go through layoutIn, so the three agree, while the size hints work from
 * the content's own hints. The active flag only changes the horizontal padding.
 */
#include "gui/design/PillStyle.h"

#include "app/design/Palette.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

qreal horizontalPaddings(bool isActive)
{
    return 2 * PillStyle::horizontalPadding + (isActive ? PillStyle::activeTrailingPadding : 0);
}

} // namespace

// The pill hugs its content and is not cut to the frame: content that is too wide overhangs it
// equally on both sides. For a 400 × 60 box, 100 × 20 content and an active pill, the padding is
// 24 + 32 = 56, so the pill is 156 × 36 at (122, 12), the frame starts at x = 40 and the content
// at (134, 20).
PillGeometry pillGeometry(const QSizeF& box, const QSizeF& content, bool isActive)
{
    PillGeometry g;
    const qreal offered = std::max<qreal>(0, box.width());
    const qreal frameWidth = std::min(offered, PillStyle::maxWidth);
    const QSizeF pill(content.width() + horizontalPaddings(isActive),
                      content.height() + 2 * PillStyle::verticalPadding);
    g.frame =
        QRectF((offered - frameWidth) / 2, (box.height() - pill.height()) / 2, frameWidth, pill.height());
    g.pill = QRectF(QPointF(g.frame.center().x() - pill.width() / 2, g.frame.top()), pill);
    g.content =
        QRectF(g.pill.topLeft() + QPointF(PillStyle::horizontalPadding, PillStyle::verticalPadding), content);
    return g;
}

PillStyle::PillStyle(QWidget* content, bool isActive, QWidget* parent)
    : ContentWrapper(content, parent), m_active(isActive)
{
    // Takes every bit of the width and centres its frame in it, as layouts leave a narrower widget at
    // their leading edge.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PillStyle::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The padding enters the hints, the content's place and the fill, so each has to be refreshed.
    updateGeometry();
    place();
    update();
}

qreal PillStyle::horizontalInset() const
{
    return horizontalPaddings(m_active);
}

PillGeometry PillStyle::layoutIn(const QSizeF& box) const
{
    // The content is offered what is left of the frame's width and takes the height it needs.
    const qreal frameWidth = std::min<qreal>(box.width(), maxWidth);
    // In a box 400 wide, an active pill offers its content 320 − 56 = 264.
    const QSizeF content = contentSize(QSizeF(frameWidth - horizontalInset(), 0));
    return pillGeometry(box, content, m_active);
}

QRectF PillStyle::contentRect(const QSizeF& size) const
{
    return layoutIn(size).content;
}

QSize PillStyle::sizeHint() const
{
    // A widget without a hint reports −1 × −1; raised to zero, it leaves an inactive pill of 24 ×
    // 16.
    const QSize content = this->content()->sizeHint().expandedTo(QSize(0, 0));
    return QSize(int(std::ceil(std::min(content.width() + horizontalInset(), maxWidth))),
                 int(std::ceil(content.height() + 2 * verticalPadding)));
}

QSize PillStyle::minimumSizeHint() const
{
    const QSize content = this->content()->minimumSizeHint().expandedTo(QSize(0, 0));
    return QSize(int(std::ceil(std::min(content.width() + horizontalInset(), maxWidth))),
                 int(std::ceil(content.height() + 2 * verticalPadding)));
}

int PillStyle::heightForWidth(int width) const
{
    // The box height only moves the frame vertically, so 0 serves here.
    return int(std::ceil(layoutIn(QSizeF(width, 0)).frame.height()));
}

void PillStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::fillRoundedRect(painter, layoutIn(QSizeF(size())).pill, cornerRadius, ui::color(DSPureWhite(), this));
}

PillStyle* pillStyle(QWidget* content, bool isActive)
{
    return new PillStyle(content, isActive);
}

} // namespace kairu
