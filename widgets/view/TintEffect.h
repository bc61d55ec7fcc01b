#pragma once

#include <QColor>
#include <QGraphicsEffect>

namespace kairu {

// Draws what it is set on in one colour, keeping its shape and opacity: how a tinted widget draws each item.
class TintEffect final : public QGraphicsEffect
{
public:
    explicit TintEffect(QColor color, QObject* parent = nullptr);
    QColor color() const { return m_color; }

protected:
    void draw(QPainter* painter) override;

private:
    QColor m_color;
};

class WidgetRenderContext;

// Gives `item` the colour the host draws it in: in the tinted mode the accent colour for an item of the
// accent group and the primary tint for the rest; nothing in the other modes.
void markForRendering(class QWidget& item, bool accentGroup, const WidgetRenderContext& context);

} // namespace kairu
