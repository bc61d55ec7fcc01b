#include "gui/analytics/SmallCheck.h"

#include "app/design/Palette.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

SmallCheck::SmallCheck(bool isActive, QWidget* parent) : QWidget(parent), m_isActive(isActive)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SmallCheck::setActive(bool isActive)
{
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    update();
}

QSize SmallCheck::sizeHint() const
{
    return squareHint(side);
}

void SmallCheck::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = centredSquare(QRectF(rect()), side);
    ui::fillRoundedRect(painter, box, cornerRadius, ui::color(DSWhite(), this));
    ui::strokeRoundedRect(painter, box, cornerRadius, QPen(ui::color(DSLightGray(), this), outlineWidth),
                          ui::StrokeAlignment::Inside);
    if (m_isActive)
        paintTemplateAsset(painter, centredSquare(box, markSide), QStringLiteral("check"),
                           ui::color(DSMutedForeground(), this));
}

} // namespace kairu
