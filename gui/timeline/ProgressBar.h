#pragma once

#include "platform/color/NamedColor.h"
#include "platform/time/Scheduler.h"

#include <QWidget>

class QPainter;

namespace kairu {

namespace ui {
class Animator;
}

// A thin horizontal bar: a faint grey track and, from the leading edge, a fill in `color` under a faint white
// layer that takes `ratio` of the width. A ratio that is not a finite number above 0 fills nothing; one above
// 1 is cut at the track's end. Given an animator, a new ratio springs into place (response 0.3 s, damping
// 0.85); in the dark appearance the bar glows in its colour.
class ProgressBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr double springResponse = 0.3;
    static constexpr double springDamping = 0.85;
    static constexpr double darkGlowOpacity = 0.6;
    static constexpr qreal glowRadius = 10;

    ProgressBar(ui::NamedColor color, double ratio, int height, qreal cornerRadius,
                QWidget* parent = nullptr);
    ~ProgressBar() override;

    double ratio() const { return m_ratio; }
    const ui::NamedColor& color() const { return m_color; }
    // Each repaints only when the value differs.
    void setRatio(double ratio);
    void setColor(const ui::NamedColor& color);
    // Animates later changes of the ratio; without one they jump.
    void setAnimator(ui::Animator* animator);
    // The ratio drawn now: `ratio` once a spring has settled.
    double displayedRatio() const { return m_displayed; }

    // The fill's width in a bar `width` wide: not clamped above, the bar's shape cuts it.
    static qreal fillWidth(qreal width, double ratio);
    // Paints a bar into `box` as the widget does, colours resolved for `widget`: for tables that draw their
    // bars themselves.
    static void paint(QPainter& painter, const QRectF& box, const QColor& color, double ratio,
                      qreal cornerRadius, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The glow follows the appearance the bar is painted in.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setDisplayed(double ratio);
    void updateGlow();

    ui::NamedColor m_color;
    double m_ratio;
    double m_displayed;
    qreal m_cornerRadius;
    ui::Animator* m_animator = nullptr;
    Cancellable m_spring;
};

} // namespace kairu
