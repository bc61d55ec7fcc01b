#pragma once

#include "gui/design/ContentWrapper.h"

class QPainter;

namespace kairu {

// The card look of pill shells, settings groups and the settings sidebar: a DSCard fill with 6-point
// corners and a 1-point DSBorder line inside the edge. Self-painting views draw it with these two helpers,
// the border last, above everything else.
void paintCardBackground(QPainter& painter, const QRectF& rect, const QWidget* widget);
void paintCardBorder(QPainter& painter, const QRectF& rect, const QWidget* widget);

// The card look around any widget: the content fills the card and is clipped to its corners, and the
// border lies above it.
class CardStyle : public ContentWrapper
{
    Q_OBJECT

public:
    explicit CardStyle(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override { return content()->sizeHint(); }
    QSize minimumSizeHint() const override { return content()->minimumSizeHint(); }
    bool hasHeightForWidth() const override { return content()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return content()->heightForWidth(width); }

protected:
    QRectF contentRect(const QSizeF& size) const override { return QRectF(QPointF(), size); }
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_border;
};

// Styles `content` as a card; the card takes ownership of it.
CardStyle* cardStyle(QWidget* content);

} // namespace kairu
