#include "platform/ui/Text.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu::ui {

namespace {
QSize ceiled(const QSizeF& size)
{
    return QSize(int(std::ceil(size.width() - 1e-6)), int(std::ceil(size.height() - 1e-6)));
}
} // namespace

Text::Text(const QString& text, const TextStyle& style, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style)
{
    changed();
}

void Text::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void Text::setTextStyle(const TextStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void Text::changed()
{
    // A fixed-size text may grow taller but never shrinks below the lines it needs.
    QSizePolicy policy(QSizePolicy::Preferred,
                       m_style.fixedSizeVertical ? QSizePolicy::Minimum : QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QSize Text::sizeHint() const
{
    return ceiled(measureText(m_text, m_style));
}

QSize Text::minimumSizeHint() const
{
    // Narrowest: the longest word alone on a line. Shortest: everything when fixed-size, else one line.
    const TextLayout narrowest(m_text, m_style, 0);
    const int width = ceiled(narrowest.size()).width();
    const int height =
        m_style.fixedSizeVertical ? heightForWidth(width) : ceiled({0, narrowest.lineHeight()}).height();
    return QSize(width, height);
}

int Text::heightForWidth(int width) const
{
    return ceiled(measureText(m_text, m_style, width)).height();
}

void Text::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TextLayout layout(m_text, m_style, width(), height());
    // Like a label, a text given more height than it needs sits in the middle.
    const qreal top = qMax<qreal>(0, (height() - layout.size().height()) / 2);
    layout.draw(painter, QPointF(0, top), color(m_style.color, this));
}

} // namespace kairu::ui
