#pragma once

#include <QRect>
#include <QScrollBar>

namespace kairu::ui {

// A scroll bar whose slider, moved by a new value or range, repaints only where it was and where it is now
// (and its arrows, when the value reaches or leaves an end, as the style may grey them), not the whole bar. A
// long list scrolled page by page moves the slider a pixel or less a step, and a whole tall bar repainted is
// a groove filled in enough rows for Qt to hand it to its shared paint pool and wait for it, every step.
class SliderRepaintScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit SliderRepaintScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect subControl(int control) const;

    // What the last paint showed.
    QRect m_shownSlider;
    bool m_shownAtStart = false;
    bool m_shownAtEnd = false;
    bool m_shownScrolls = false;
};

} // namespace kairu::ui
