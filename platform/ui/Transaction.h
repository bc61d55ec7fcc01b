#pragma once

#include "platform/ui/Anim.h"

#include <functional>
#include <optional>

namespace kairu::ui {

// The animation of the state changes being made right now (the toolkit's transaction). Values changed
// while one is open, without an animation of their own, take its animation; an open transaction without
// an animation makes them jump. GUI thread only; transactions nest, the innermost wins.
class Transaction
{
public:
    // Runs `body` once, before returning, inside a transaction with `animation`.
    static void withAnimation(std::optional<Anim> animation, const std::function<void()>& body);
    // The innermost open transaction, or null outside any.
    static const Transaction* current();

    const std::optional<Anim>& animation() const { return m_animation; }

private:
    explicit Transaction(std::optional<Anim> animation) : m_animation(std::move(animation)) {}

    std::optional<Anim> m_animation;
    const Transaction* m_outer = nullptr;
};

// An animation a value's own modifier attaches to its changes, decided anew at each change: no result
// attaches nothing (the transaction decides); a result without an animation makes the change jump even
// inside an animated transaction.
struct AttachedAnimation
{
    std::optional<Anim> animation;
};
using AnimationAttachment = std::function<std::optional<AttachedAnimation>()>;

// The animation a change made now gets when it names none itself: the attached one if attached, else the
// open transaction's, else none.
std::optional<Anim> animationForChange(const AnimationAttachment& attachment = {});

} // namespace kairu::ui
