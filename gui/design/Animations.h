#pragma once

#include "platform/ui/Anim.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/TransitionSlot.h"

#include <functional>
#include <optional>

namespace kairu {

namespace ui {
class AnimationSettings;
}

// The animation vocabulary every screen shares. Most of it obeys the user's switch that turns animation
// off; `fadeTransition` and `opacityBlurTransition` ignore it, and the difference is intended.

// The animation `newWithAnimation` uses when given none.
ui::Anim defaultChangeAnimation();

// Makes the state changes of `body` with `animation`. The switch is read on every call: when it is on,
// `body` runs outside any transaction and its changes take effect at once. Either way `body` runs exactly
// once, before this returns.
void newWithAnimation(const ui::AnimationSettings& settings, const std::function<void()>& body);
void newWithAnimation(const ui::AnimationSettings& settings, std::optional<ui::Anim> animation,
                      const std::function<void()>& body);

// The short spring of expanding panels, menus and the timer: response 0.3 s, damping 0.85.
ui::Anim quickSpring();

// Attaches `animation` to one value's changes, deciding again at each change: with the switch on nothing
// is attached (the change's own transaction decides); otherwise `animation`, where none makes the value's
// changes jump even inside an animated transaction.
class DisableAnimationView
{
public:
    DisableAnimationView(const ui::AnimationSettings& settings, std::optional<ui::Anim> animation)
        : m_settings(settings), m_animation(std::move(animation))
    {
    }
    std::optional<ui::AttachedAnimation> operator()() const;

private:
    const ui::AnimationSettings& m_settings;
    std::optional<ui::Anim> m_animation;
};

// Applies `DisableAnimationView` to `target`: an `ui::Animated<T>` or a `ui::TransitionSlot`'s key.
template <typename Target>
void newAnimation(Target& target, const ui::AnimationSettings& settings, std::optional<ui::Anim> animation)
{
    target.attachAnimation(DisableAnimationView(settings, std::move(animation)));
}

// Fades in over `insertionDuration` after 0.2 s and out over `removalDuration` at once, whatever the
// switch says.
ui::TransitionSlot::TransitionSource fadeTransition(double insertionDuration, double removalDuration);

// The same fade while animation is on; with it off, the toolkit's default transition, which moves only
// inside an animated change. Read at each change.
class FadeTransitionModifier
{
public:
    FadeTransitionModifier(const ui::AnimationSettings& settings, double insertionDuration,
                           double removalDuration)
        : m_settings(settings), m_insertionDuration(insertionDuration), m_removalDuration(removalDuration)
    {
    }
    ui::Transition operator()() const;

private:
    const ui::AnimationSettings& m_settings;
    double m_insertionDuration;
    double m_removalDuration;
};

// A 1 s fade in and out while animation is on; with it off, no transition at all.
class BackgroundTransitionModifier
{
public:
    explicit BackgroundTransitionModifier(const ui::AnimationSettings& settings) : m_settings(settings) {}
    ui::Transition operator()() const;

private:
    const ui::AnimationSettings& m_settings;
};

ui::TransitionSlot::TransitionSource onboardingViewTransition(const ui::AnimationSettings& settings);
ui::TransitionSlot::TransitionSource defaultViewTransition(const ui::AnimationSettings& settings);
ui::TransitionSlot::TransitionSource breatheViewTransition(const ui::AnimationSettings& settings);
ui::TransitionSlot::TransitionSource backgroundViewTransition(const ui::AnimationSettings& settings);

// Insertion: transparent for 0.2 s, then a 0.2 s fade in while two blurs of radius 4 clear and the view
// grows from 99 %; removal: a 0.2 s fade out at once while one blur builds up and the view shrinks to 99 %.
// Ignores the switch.
ui::TransitionSlot::TransitionSource opacityBlurTransition();

// Transitions without an animation of their own: they move only inside an animated change.
struct AnyTransition
{
    static ui::Transition blur();     // radius 4 to 0
    static ui::Transition scaleDim(); // 99 % to full size
};

} // namespace kairu
