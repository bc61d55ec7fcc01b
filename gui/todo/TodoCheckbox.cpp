/*
 * Draws a small box with an optional check mark and passes clicks to a stored action; the state
 * changes only through setIsActive, which repaints on a real change.
 */
#include "gui/todo/TodoCheckbox.h"

#include "app/design/Palette.h"
#include "gui/design/Boxes.h"
#include "gui/design/MaybeSystemImage.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPen>

namespace kairu {

TodoCheckbox::TodoCheckbox(bool isActive, std::function<void()> handleCheckboxClick, QWidget* parent)
    : QWidget(parent), m_isActive(isActive), m_handleCheckboxClick(std::move(handleCheckboxClick))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::newFocusable(this, false);
    tappable(this, [this] {
        // The member is read at click time, so a replaced action takes effect at once. An empty
        // one is skipped, as calling it would throw.
        if (m_handleCheckboxClick)
            m_handleCheckboxClick();
    });
}

void TodoCheckbox::setIsActive(bool isActive)
{
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    update();
}

ui::NamedColor TodoCheckbox::checkboxBackgroundColor()
{
    return {Qt::white, DSWhite().dark};
}

QSize TodoCheckbox::sizeHint() const
{
    // 16 + 2 * 1 = 18 a side, just enough for the outline's outer half.
    return squareHint(side + 2 * reach);
}

void TodoCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = centredSquare(QRectF(rect()), side);
    const QPainterPath shape = ui::continuousRoundedRect(box, cornerRadius);
    // Filled before the outline is drawn, so the outline's inner half covers the fill's edge.
    painter.fillPath(shape, ui::color(checkboxBackgroundColor(), this));
    QPen pen(ui::color(DSLightGray(), this), lineWidth);
    pen.setMiterLimit(10);
    painter.strokePath(shape, pen);
    if (markOpacity(m_isActive) > 0)
        paintSystemImage(painter, box, QStringLiteral("checkmark"), markSize, ui::color(DSBlack(), this));
}

} // namespace kairu
