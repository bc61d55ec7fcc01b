#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>

namespace kairu {

// A thin horizontal bar: a faint grey track and, from the leading edge, a fill in `color` that takes `ratio`
// of the width. The ratio is kept as given and clamped only when drawn, so a ratio below zero (or not a
// number) shows an empty track and one above one a full bar.
class ProgressBar : public QWidget
{
    Q_OBJECT

public:
    ProgressBar(ui::NamedColor color, double ratio, int height, qreal cornerRadius,
                QWidget* parent = nullptr);

    double ratio() const { return m_ratio; }
    const ui::NamedColor& color() const { return m_color; }
    // Each repaints only when the value differs.
    void setRatio(double ratio);
    void setColor(const ui::NamedColor& color);

    // The fill's width in a bar `width` wide.
    static qreal fillWidth(qreal width, double ratio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::NamedColor m_color;
    double m_ratio;
    qreal m_cornerRadius;
};

} // namespace kairu
