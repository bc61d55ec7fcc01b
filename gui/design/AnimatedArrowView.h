#pragma once

#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

// An upward arrow that bobs forever while shown: drawn 48 points below its place, it glides to 60 and back,
// one second each way, whatever the animation setting says. Turned a quarter clockwise it points right
// and sits that far to the left of its place instead; the view is then square, so the turned arrow fits.
class AnimatedArrowView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal restOffset = 48;
    static constexpr qreal farOffset = 60;
    static constexpr double secondsEachWay = 1;

    explicit AnimatedArrowView(ui::Animator& animator, QWidget* parent = nullptr);

    void setTurnedClockwise(bool turned);
    bool isTurnedClockwise() const { return m_turned; }

    // The unturned arrow's size, which layouts that place the arrow by its own frame use.
    static QSizeF naturalSize();

    // The arrow's vertical offset from its place now.
    qreal arrowOffset() const { return m_arrowOffset.value(); }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeArrow();

    ui::Animated<double> m_arrowOffset;
    bool m_turned = false;
};

} // namespace kairu
