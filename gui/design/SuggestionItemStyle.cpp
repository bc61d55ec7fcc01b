/*
 * Lays out and paints a suggestion row whose accent fill has a strength from 0 to 1, so a
 * highlight can be faded by setting successive levels. Switching the row active or inactive is the
 * same path with 1 or 0. Content placement and the fill both take their rectangles from one
 * geometry function, and a level change only repaints, as no rectangle depends on it.
 */
#include "gui/design/SuggestionItemStyle.h"

#include "app/automation/types/ScaleFactor.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal rowHeight = SuggestionItemStyle::height * SCALE_FACTOR;
constexpr qreal horizontalPadding = SuggestionItemStyle::horizontalPadding;

} // namespace

SuggestionItemGeometry suggestionItemGeometry(const QSizeF& box, const QSizeF& content)
{
    SuggestionItemGeometry g;
    const qreal width = std::max<qreal>(0, box.width());
    // At a scale factor of 1, a box 40 high puts the 34-high row at 3.
    g.row = QRectF(0, (box.height() - rowHeight) / 2, width, rowHeight);
    // A box 100 wide leaves at most 84 for the content; one narrower than 16 leaves 0, not a
    // negative bound.
    const qreal contentWidth =
        std::clamp<qreal>(content.width(), 0, std::max<qreal>(0, width - 2 * horizontalPadding));
    // The fixed height centres the padded content; content taller than the row overflows both edges alike.
    g.content =
        QRectF(horizontalPadding, g.row.center().y() - content.height() / 2, contentWidth, content.height());
    g.hitArea = g.row;
    return g;
}

SuggestionItemStyle::SuggestionItemStyle(QWidget* content, bool isActive, QWidget* parent)
    : ContentWrapper(content, parent), m_fillLevel(isActive ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SuggestionItemStyle::setActive(bool active)
{
    setFillLevel(active ? 1 : 0);
}

void SuggestionItemStyle::setFillLevel(qreal level)
{
    // Clamped before the comparison, so setting 1.5 on a full row changes nothing and does not
    // repaint.
    level = std::clamp<qreal>(level, 0, 1);
    if (level == m_fillLevel)
        return;
    m_fillLevel = level;
    update();
}

SuggestionItemGeometry SuggestionItemStyle::layoutIn(const QSizeF& box) const
{
    const QSizeF offered(box.width() - 2 * horizontalPadding, rowHeight - 2 * verticalPadding);
    return suggestionItemGeometry(box, contentSize(offered));
}

QRectF SuggestionItemStyle::contentRect(const QSizeF& size) const
{
    return layoutIn(size).content;
}

QSize SuggestionItemStyle::sizeHint() const
{
    return QSize(std::max(0, content()->sizeHint().width()) + int(2 * horizontalPadding),
                 int(std::ceil(rowHeight)));
}

QSize SuggestionItemStyle::minimumSizeHint() const
{
    return QSize(std::max(0, content()->minimumSizeHint().width()) + int(2 * horizontalPadding),
                 int(std::ceil(rowHeight)));
}

void SuggestionItemStyle::paintEvent(QPaintEvent*)
{
    if (m_fillLevel <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ui::color(DSAccent(), this);
    // Scales the accent's own alpha, so level 0.5 on an accent of alpha 0.8 draws at 0.4.
    fill.setAlphaF(float(fill.alphaF() * m_fillLevel));
    ui::fillRoundedRect(painter, layoutIn(QSizeF(size())).row, CONSTANT::CORNER_RADIUS::MD, fill);
}

SuggestionItemStyle* suggestionItem(QWidget* content, bool isActive)
{
    return new SuggestionItemStyle(content, isActive);
}

} // namespace kairu
