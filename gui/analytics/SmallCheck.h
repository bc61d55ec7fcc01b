#pragma once

#include <QWidget>

class QPainter;

namespace kairu {

// Paints a small check into `frame` (14 points square): a white disc, a 2-point light grey ring centred on
// the disc's outline, so half of it lies outside the frame, and over them a 9-point check mark in the muted
// text colour while active. Colours are resolved for `widget`. Painted tables draw their checks with it.
void paintSmallCheck(QPainter& painter, const QRectF& frame, bool isActive, const QWidget* widget);

// A small check for display only, 14 points square, the mark in its place ticked or not. The outer half of
// its ring is painted past its edges, beneath the widget.
class SmallCheck : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal side = 14;
    static constexpr qreal markSide = 9;
    static constexpr qreal outlineWidth = 2;

    explicit SmallCheck(bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setActive(bool isActive);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isActive;
};

} // namespace kairu
