#pragma once

#include "platform/ui/Animator.h"
#include "platform/ui/Interpolate.h"
#include "platform/ui/Transaction.h"

#include <functional>
#include <optional>

namespace kairu::ui {

// A value shown on screen that moves to each new target over an animation (double, QPointF, QColor). A new
// target while moving starts from where the value is now. `changed` runs after every change of `value()`,
// typically to repaint.
template <typename T> class Animated
{
public:
    Animated(Animator& animator, T initial, std::function<void()> changed = {})
        : m_animator(animator), m_value(initial), m_target(std::move(initial)), m_changed(std::move(changed))
    {
    }
    Animated(const Animated&) = delete;
    Animated& operator=(const Animated&) = delete;

    const T& value() const { return m_value; }
    const T& target() const { return m_target; }
    bool isAnimating() const { return m_running.isActive(); }

    // Moves to `target` with the animation the change gets from its attachment or the open transaction.
    void set(T target)
    {
        if (target == m_target)
            return;
        moveTo(std::move(target), animationForChange(m_attachment));
    }
    // Moves to `target` with `animation`, or at once without one.
    void set(T target, std::optional<Anim> animation)
    {
        if (target == m_target)
            return;
        moveTo(std::move(target), std::move(animation));
    }
    // Attaches an animation to this value's changes (see AnimationAttachment).
    void attachAnimation(AnimationAttachment attachment) { m_attachment = std::move(attachment); }

private:
    void moveTo(T target, std::optional<Anim> animation)
    {
        m_target = std::move(target);
        m_running = {};
        if (!animation) {
            show(m_target);
            return;
        }
        const T from = m_value;
        m_running = m_animator.start(
            *animation,
            [this, from](double progress) {
                // The end value exactly, not the last step of the arithmetic.
                show(progress == 1 ? m_target : interpolate(from, m_target, progress));
            },
            [this] { m_running = {}; });
    }
    void show(T value)
    {
        m_value = std::move(value);
        if (m_changed)
            m_changed();
    }

    Animator& m_animator;
    T m_value;
    T m_target;
    std::function<void()> m_changed;
    AnimationAttachment m_attachment;
    Cancellable m_running;
};

} // namespace kairu::ui
