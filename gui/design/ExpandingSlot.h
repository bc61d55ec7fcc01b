#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/TransitionSlot.h"

#include <QWidget>
#include <optional>

namespace kairu {

// One keyed child shown through a transition slot, whose height moves to the new child's with the animation
// of the change that brought it (at once outside an animated change), so what lies below slides rather than
// jumps. The child keeps its own height all the while and is cut off at the slot's edge until the height
// has caught up; later changes of the child's height follow at once.
class ExpandingSlot final : public QWidget
{
    Q_OBJECT

public:
    explicit ExpandingSlot(ui::Animator& animator, QWidget* parent = nullptr);

    // Shows `content` like ui::TransitionSlot::setContent, and moves the height to the new child's.
    void setContent(ui::TransitionSlot::Content content);
    QWidget* currentWidget() const { return m_slot->currentWidget(); }
    ui::TransitionSlot* slot() const { return m_slot; }
    // The height the slot takes now: the child's, or on its way there.
    double shownHeight() const { return m_height.value(); }
    bool isMoving() const { return m_height.isAnimating(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double contentHeight() const;
    void place();

    ui::TransitionSlot* m_slot;
    ui::Animated<double> m_height;
    // The animation of the change that brought the current child.
    std::optional<ui::Anim> m_animation;
};

} // namespace kairu
