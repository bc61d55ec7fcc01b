/*
 * Lays out and paints a list row that wraps one content widget and fills its background with the
 * accent only while active. A free function works out the row and content rectangles from a box
 * and the content's size. Both the placement of the content and the painted fill use that
 * function, so they agree for the same widget size.
 */
#include "gui/design/SuggestionItem.h"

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

constexpr qreal rowHeight = SuggestionItem::height * SCALE_FACTOR;
constexpr qreal horizontalPadding = SuggestionItem::horizontalPadding;

} // namespace

SuggestionItemGeometry suggestionItemGeometry(const QSizeF& box, const QSizeF& content)
{
    SuggestionItemGeometry g;
    const qreal width = std::max<qreal>(0, box.width());
    // Centred in the box; a box lower than the row gives a negative top, so the row sticks out
    // evenly above and below.
    g.row = QRectF(0, (box.height() - rowHeight) / 2, width, rowHeight);
    // The inner maximum keeps the upper bound at 0 or more when the box is narrower than its
    // padding, since std::clamp needs a low bound no greater than the high one.
    const qreal contentWidth =
        std::clamp<qreal>(content.width(), 0, std::max<qreal>(0, width - 2 * horizontalPadding));
    // The fixed height centres the padded content; content taller than the row overflows both edges alike.
    g.content =
        QRectF(horizontalPadding, g.row.center().y() - content.height() / 2, contentWidth, content.height());
    g.hitArea = g.row;
    return g;
}

SuggestionItem::SuggestionItem(QWidget* content, bool isActive, QWidget* parent)
    : ContentWrapper(content, parent), m_active(isActive)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SuggestionItem::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

SuggestionItemGeometry SuggestionItem::layoutIn(const QSizeF& box) const
{
    const QSizeF offered(box.width() - 2 * horizontalPadding, rowHeight - 2 * verticalPadding);
    return suggestionItemGeometry(box, contentSize(offered));
}

QRectF SuggestionItem::contentRect(const QSizeF& size) const
{
    return layoutIn(size).content;
}

QSize SuggestionItem::sizeHint() const
{
    // An invalid size hint of -1 counts as 0, leaving just the padding.
    return QSize(std::max(0, content()->sizeHint().width()) + int(2 * horizontalPadding),
                 int(std::ceil(rowHeight)));
}

QSize SuggestionItem::minimumSizeHint() const
{
    return QSize(std::max(0, content()->minimumSizeHint().width()) + int(2 * horizontalPadding),
                 int(std::ceil(rowHeight)));
}

void SuggestionItem::paintEvent(QPaintEvent*)
{
    if (!m_active)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::fillRoundedRect(painter, layoutIn(QSizeF(size())).row, CONSTANT::CORNER_RADIUS::MD,
                        ui::color(DSAccent(), this));
}

SuggestionItem* suggestionItem(QWidget* content, bool isActive)
{
    return new SuggestionItem(content, isActive);
}

} // namespace kairu
