#include "gui/timeline/ProgressBar.h"

#include "app/model/project/NamedColors.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kairu {

ProgressBar::ProgressBar(ui::NamedColor color, double ratio, int height, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_ratio(ratio), m_cornerRadius(cornerRadius)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::setRatio(double ratio)
{
    if (ratio == m_ratio)
        return;
    // Only a fill that moves repaints (NaN never equals itself, but draws as an empty bar).
    const bool moves = fillWidth(width(), ratio) != fillWidth(width(), m_ratio);
    m_ratio = ratio;
    if (moves)
        update();
}

void ProgressBar::setColor(const ui::NamedColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

qreal ProgressBar::fillWidth(qreal width, double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        return 0;
    return width * std::min(ratio, 1.0);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(shape);
    painter.fillRect(box, ui::color(DSGray().withOpacity(0.2), this));
    const qreal fill = fillWidth(box.width(), m_ratio);
    if (fill <= 0)
        return;
    const QRectF filled(box.topLeft(), QSizeF(fill, box.height()));
    painter.fillRect(filled, ui::color(m_color, this));
    painter.fillRect(filled, QColor(255, 255, 255, 38)); // white at 0.15 lightens the fill
}

} // namespace kairu
