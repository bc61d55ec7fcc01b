/*
 * Builds the animations and transitions that screens share and decides how each one treats the
 * user's animation switch. State changes go through `newWithAnimation`, which picks between a
 * transaction and a plain call. Transitions are handed out as sources, callables that produce a
 * transition when asked. The modifier-based sources keep a reference to the settings and read the
 * switch on each call, so the settings object must outlive them. `fadeTransition` and
 * `opacityBlurTransition` hold no settings and mark their result as ignoring the switch.
 */
#include "gui/design/Animations.h"

#include "platform/ui/AnimationSettings.h"

namespace kairu {

namespace {

// Fades delay their insertion, so a leaving view is gone before the new one shows.
constexpr double fadeInsertionDelay = 0.2;
constexpr double opacityBlurDuration = 0.2;
constexpr double backgroundFadeDuration = 1.0;

ui::Transition fade(double insertionDuration, double removalDuration)
{
    return ui::Transition::asymmetric(
        ui::Transition::opacity().animation(ui::Anim::easeInOut(insertionDuration).delay(fadeInsertionDelay)),
        ui::Transition::opacity().animation(ui::Anim::easeInOut(removalDuration)));
}

} // namespace

ui::Anim defaultChangeAnimation()
{
    return ui::Anim::easeInOut(0.15);
}

void newWithAnimation(const ui::AnimationSettings& settings, const std::function<void()>& body)
{
    newWithAnimation(settings, defaultChangeAnimation(), body);
}

void newWithAnimation(const ui::AnimationSettings& settings, std::optional<ui::Anim> animation,
                      const std::function<void()>& body)
{
    // An empty `animation` is not the same as the switch being on: it still reaches the
    // transaction below.
    if (settings.disableAnimation()) {
        body();
        return;
    }
    ui::Transaction::withAnimation(std::move(animation), body);
}

ui::Anim quickSpring()
{
    return ui::Anim::spring(0.3, 0.85);
}

// The outer optional says whether anything is attached, the inner one what: an empty `m_animation`
// still gives a filled result, which overrides the transaction.
std::optional<ui::AttachedAnimation> DisableAnimationView::operator()() const
{
    if (m_settings.disableAnimation())
        return std::nullopt;
    return ui::AttachedAnimation{m_animation};
}

ui::TransitionSlot::TransitionSource fadeTransition(double insertionDuration, double removalDuration)
{
    // The durations are captured by value, so the source stays valid after this call returns.
    return [insertionDuration, removalDuration] {
        return fade(insertionDuration, removalDuration).ignoringSetting();
    };
}

ui::Transition FadeTransitionModifier::operator()() const
{
    if (m_settings.disableAnimation())
        return ui::Transition::opacity();
    return fade(m_insertionDuration, m_removalDuration);
}

ui::Transition BackgroundTransitionModifier::operator()() const
{
    if (m_settings.disableAnimation())
        return ui::Transition::identity();
    return ui::Transition::opacity().animation(ui::Anim::easeInOut(backgroundFadeDuration));
}

ui::TransitionSlot::TransitionSource onboardingViewTransition(const ui::AnimationSettings& settings)
{
    return FadeTransitionModifier(settings, 0.5, 0.3);
}

ui::TransitionSlot::TransitionSource defaultViewTransition(const ui::AnimationSettings& settings)
{
    return FadeTransitionModifier(settings, 0.5, 0.2);
}

ui::TransitionSlot::TransitionSource breatheViewTransition(const ui::AnimationSettings& settings)
{
    return FadeTransitionModifier(settings, 0.5, 0.3);
}

ui::TransitionSlot::TransitionSource backgroundViewTransition(const ui::AnimationSettings& settings)
{
    return BackgroundTransitionModifier(settings);
}

ui::TransitionSlot::TransitionSource opacityBlurTransition()
{
    const ui::Anim animated = ui::Anim::easeInOut(opacityBlurDuration);
    // The blur joined here applies to insertion only; the blur and scale joined after `asymmetric`
    // apply in both directions, which is why an entering view gets two blurs and a leaving one
    // gets one.
    const ui::Transition insertion =
        ui::Transition::opacity()
            .animation(ui::Anim::easeInOut(opacityBlurDuration).delay(fadeInsertionDelay))
            .combined(AnyTransition::blur().animation(animated));
    const ui::Transition removal = ui::Transition::opacity().animation(animated);
    const ui::Transition transition = ui::Transition::asymmetric(insertion, removal)
                                          .combined(AnyTransition::blur().animation(animated))
                                          .combined(AnyTransition::scaleDim().animation(animated))
                                          .ignoringSetting();
    // Nothing here depends on the settings, so one prebuilt transition can serve every call.
    return [transition] { return transition; };
}

ui::Transition AnyTransition::blur()
{
    return ui::Transition::blur(4);
}

ui::Transition AnyTransition::scaleDim()
{
    return ui::Transition::scale(0.99);
}

} // namespace kairu
